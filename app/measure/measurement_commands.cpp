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

namespace {

// Applies edits in turn, all or none, and returns what undoes them: each
// edit's undoing, in the reverse order.
std::vector<measure::Edit> applyInTurn(SpotsTableModel& model, const std::vector<measure::Edit>& edits)
{
    std::vector<measure::Edit> undoing;
    try {
        for (const measure::Edit& edit : edits)
            undoing.push_back(model.apply(edit));
    } catch (const std::invalid_argument&) {
        // None or all: what was applied is undone.
        for (auto edit = undoing.rbegin(); edit != undoing.rend(); ++edit)
            model.apply(*edit);
        throw;
    }
    std::reverse(undoing.begin(), undoing.end());
    return undoing;
}

} // namespace

void MeasurementEdit::applyAll()
{
    next_ = applyInTurn(model_, next_);
    changed_();
}

void MeasurementEdit::redo() { applyAll(); }
void MeasurementEdit::undo() { applyAll(); }

ProposalsChange::ProposalsChange(SpotsTableModel& model, std::vector<measure::Edit> edits,
                                 std::vector<detect::Proposal> proposals, const QString& text,
                                 std::function<void()> changed)
    : QUndoCommand(text)
    , model_(model)
    , next_(std::move(edits))
    , otherProposals_(std::move(proposals))
    , changed_(std::move(changed))
{
}

void ProposalsChange::redo() { swap(); }
void ProposalsChange::undo() { swap(); }

void ProposalsChange::swap()
{
    next_ = applyInTurn(model_, next_);
    otherProposals_ = model_.replaceProposals(std::move(otherProposals_));
    changed_();
}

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
