#pragma once

// The changes of a measurement as commands of Qt's undo stack. The
// measurement's own edits carry their undoing (Measurement::apply returns
// the edit that undoes the one applied), so a command keeps the edit to
// apply next: redo applies it and keeps what undoes it, undo the reverse.

#include "measurement.h"

#include <QUndoCommand>

#include <functional>

// One edit of the measurement. `changed` is called after every redo and
// undo, for the window to show and save the result. The edit must fit the
// measurement when the command is pushed (see fits()).
class MeasurementEdit : public QUndoCommand {
public:
    MeasurementEdit(measure::Measurement& measurement, measure::Edit edit, const QString& text,
                    std::function<void()> changed);
    void redo() override;
    void undo() override;

private:
    measure::Measurement& measurement_;
    measure::Edit next_;
    std::function<void()> changed_;
};

// A whole measurement in place of the one there, as opening a measurement
// file replaces it; undone, the earlier one comes back.
class MeasurementReplacement : public QUndoCommand {
public:
    MeasurementReplacement(measure::Measurement& measurement, measure::Measurement replacement, const QString& text,
                           std::function<void()> changed);
    void redo() override;
    void undo() override;

private:
    void swap();

    measure::Measurement& measurement_;
    measure::Measurement other_;
    std::function<void()> changed_;
};

// Whether an edit fits the measurement as it stands (apply() would take
// it), tried on a copy: a command whose redo threw would leave the undo
// stack out of step with the measurement.
bool fits(const measure::Measurement& measurement, const measure::Edit& edit);
