#pragma once

// The changes of a measurement as commands of Qt's undo stack. The
// measurement's own edits carry their undoing (Measurement::apply returns
// the edit that undoes the one applied), so a command keeps the edits to
// apply next: redo applies them and keeps what undoes them, undo the
// reverse.

#include "image/sun_picture.h"
#include "measure/spots_table_model.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

class SunPictureWindow;

// Edits of the measurement made as one step (a spot removed with the group
// it leaves empty), through the table's model. `changed` is called after
// every redo and undo, for the window to show and save the result. The
// first redo throws std::invalid_argument, changing nothing, when an edit
// does not fit; the commands pushed are those that fit.
class MeasurementEdit : public QUndoCommand {
public:
    MeasurementEdit(SpotsTableModel& model, std::vector<measure::Edit> edits, const QString& text,
                    std::function<void()> changed);
    void redo() override;
    void undo() override;

private:
    void applyAll();

    SpotsTableModel& model_;
    std::vector<measure::Edit> next_;
    std::function<void()> changed_;
};

// A measurement file opened: its measurement in place of the one there,
// and the window's choices that the file brings back (orientation, limb
// points, a typed time) in place of the window's, as one step; undone,
// the earlier ones come back.
class MeasurementOpening : public QUndoCommand {
public:
    MeasurementOpening(SpotsTableModel& model, measure::Measurement measurement, SunPictureWindow& window,
                       PictureChoices choices, const QString& text, std::function<void()> changed);
    void redo() override;
    void undo() override;

private:
    void swap();

    SpotsTableModel& model_;
    measure::Measurement other_;
    SunPictureWindow& window_;
    PictureChoices otherChoices_;
    std::function<void()> changed_;
};

// Whether edits fit the measurement as it stands (apply() would take them
// in turn), tried on a copy: a command whose redo threw would leave the
// undo stack out of step with the measurement.
bool fits(const measure::Measurement& measurement, const std::vector<measure::Edit>& edits);
