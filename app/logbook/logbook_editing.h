#pragma once

#include "logbook_store.h"

#include <QObject>
#include <QUndoStack>

#include <optional>
#include <vector>

// Turns the observer's edits in the log window into writes to the log, each
// an undoable step on the window's undo stack: an observation added, one
// changed, observations removed. A step is written when it is done, undone
// or redone; a write the log refuses (a rule broken, the log busy) is
// reported (failed) and the step leaves the stack, so that the stack never
// holds a step the log does not.
class LogbookEditing : public QObject {
    Q_OBJECT

public:
    LogbookEditing(logbook::Logbook& log, QObject* parent = nullptr);

    QUndoStack& undoStack() { return undo_; }

    // Each returns whether the log took the step.
    bool add(const logbook::Observation& observation);
    bool change(const logbook::Observation& before, const logbook::Observation& after);
    bool remove(const std::vector<logbook::Observation>& observations);

    // The step's command calls these.
    logbook::Logbook& log() { return log_; }
    void reportFailure(const QString& message);

signals:
    // The log has changed: what shows it reads it again.
    void logChanged();
    void failed(const QString& message);

private:
    bool push(QUndoCommand* command);

    logbook::Logbook& log_;
    QUndoStack undo_;
    bool lastFailed_ = false;
};
