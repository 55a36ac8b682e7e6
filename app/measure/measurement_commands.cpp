#include "measure/measurement_commands.h"

#include <stdexcept>
#include <utility>

MeasurementEdit::MeasurementEdit(measure::Measurement& measurement, measure::Edit edit, const QString& text,
                                 std::function<void()> changed)
    : QUndoCommand(text)
    , measurement_(measurement)
    , next_(std::move(edit))
    , changed_(std::move(changed))
{
}

void MeasurementEdit::redo()
{
    next_ = measurement_.apply(next_);
    changed_();
}

void MeasurementEdit::undo()
{
    next_ = measurement_.apply(next_);
    changed_();
}

MeasurementReplacement::MeasurementReplacement(measure::Measurement& measurement, measure::Measurement replacement,
                                               const QString& text, std::function<void()> changed)
    : QUndoCommand(text)
    , measurement_(measurement)
    , other_(std::move(replacement))
    , changed_(std::move(changed))
{
}

void MeasurementReplacement::redo() { swap(); }
void MeasurementReplacement::undo() { swap(); }

void MeasurementReplacement::swap()
{
    std::swap(measurement_, other_);
    changed_();
}

bool fits(const measure::Measurement& measurement, const measure::Edit& edit)
{
    measure::Measurement copy = measurement;
    try {
        copy.apply(edit);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}
