/*
 * Puts measurement changes on Qt's undo stack. MeasurementEdit keeps the edits to apply next. Each
 * model apply returns the edit that undoes it, so one pass replaces the list with those undoings
 * in reverse, and that same pass serves both redo and undo. MeasurementOpening swaps the shown
 * measurement and the window's choices with the ones it holds. fits tries edits on a copy, so that
 * only commands whose first redo will succeed are pushed.
 */
#include "measure/measurement_commands.h"

#include "image/sun_picture_window.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

MeasurementEdit::MeasurementEdit(SpotsTableModel& model, std::vector<measure::Edit> edits, const QString& text,
                                 std::function<void()> changed)
    : QUndoCommand(text)
    , model_(model)
    , next_(std::move(edits))
    , changed_(std::move(changed))
{
}

// Example: edits A then B return undoings a' then b'. Reversed, next_ becomes b', a', so undo
// applies b' before a' and restores the measurement. That undo pass returns A, B for the next
// redo.
void MeasurementEdit::applyAll()
{
    // Each edit's undoing, in the reverse order: what the next call
    // applies.
    std::vector<measure::Edit> undoing;
    try {
        for (const measure::Edit& edit : next_)
            undoing.push_back(model_.apply(edit));
    } catch (const std::invalid_argument&) {
        // None or all: what was applied is undone.
        for (auto edit = undoing.rbegin(); edit != undoing.rend(); ++edit)
            model_.apply(*edit);
        // Rethrown after the rollback. next_ is left unchanged and changed_ is not called, so the
        // measurement stands as before the call.
        throw;
    }
    std::reverse(undoing.begin(), undoing.end());
    next_ = std::move(undoing);
    changed_();
}

void MeasurementEdit::redo() { applyAll(); }
void MeasurementEdit::undo() { applyAll(); }

MeasurementOpening::MeasurementOpening(SpotsTableModel& model, measure::Measurement measurement,
                                       SunPictureWindow& window, PictureChoices choices, const QString& text,
                                       std::function<void()> changed)
    : QUndoCommand(text)
    , model_(model)
    , other_(std::move(measurement))
    , window_(window)
    , otherChoices_(std::move(choices))
    , changed_(std::move(changed))
{
}

void MeasurementOpening::redo() { swap(); }
void MeasurementOpening::undo() { swap(); }

void MeasurementOpening::swap()
{
    // replace returns the measurement it took out, so other_ holds whichever one is not shown, and
    // a second swap brings it back.
    other_ = model_.replace(std::move(other_));
    PictureChoices shown = window_.choices();
    window_.setChoices(otherChoices_);
    otherChoices_ = std::move(shown);
    changed_();
}

bool fits(const measure::Measurement& measurement, const std::vector<measure::Edit>& edits)
{
    measure::Measurement copy = measurement;
    try {
        for (const measure::Edit& edit : edits)
            copy.apply(edit);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}
