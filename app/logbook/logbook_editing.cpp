#include "logbook/logbook_editing.h"

#include "logbook/observation_texts.h"

#include <QUndoCommand>

namespace {

// One observation going from one state to another: nothing to something is
// an addition, something to nothing a removal, something to something a
// change. Redo writes the step, undo writes it back.
class ObservationStep : public QUndoCommand {
public:
    ObservationStep(LogbookEditing& editing, std::optional<logbook::Observation> before,
                    std::optional<logbook::Observation> after, const QString& text)
        : QUndoCommand(text)
        , editing_(editing)
        , before_(std::move(before))
        , after_(std::move(after))
    {
    }

    void redo() override { write(before_, after_); }
    void undo() override { write(after_, before_); }

private:
    void write(std::optional<logbook::Observation>& from, std::optional<logbook::Observation>& to)
    {
        try {
            logbook::Logbook& log = editing_.log();
            if (!from) {
                // Added for the first time it gets its number, under which
                // it comes back when redone.
                if (to->id == 0)
                    to->id = log.add(*to);
                else
                    log.restore(*to);
            } else if (!to) {
                // The log gives it back as it was, with its groups'
                // identities, for the undo.
                from = log.remove(from->id);
            } else {
                log.update(*to);
            }
        } catch (const logbook::LogbookError& e) {
            editing_.reportFailure(QString::fromStdString(e.what()));
            setObsolete(true);
        }
    }

    LogbookEditing& editing_;
    std::optional<logbook::Observation> before_;
    std::optional<logbook::Observation> after_;
};

QString stepName(const logbook::Observation& o)
{
    return dayText(o.utc) + u' ' + utText(o.utc);
}

} // namespace

LogbookEditing::LogbookEditing(logbook::Logbook& log, QObject* parent)
    : QObject(parent)
    , log_(log)
{
    connect(&undo_, &QUndoStack::indexChanged, this, &LogbookEditing::logChanged);
}

void LogbookEditing::reportFailure(const QString& message)
{
    lastFailed_ = true;
    emit failed(message);
    emit logChanged();
}

bool LogbookEditing::push(QUndoCommand* command)
{
    lastFailed_ = false;
    undo_.push(command);
    return !lastFailed_;
}

bool LogbookEditing::add(const logbook::Observation& observation)
{
    logbook::Observation added = observation;
    added.id = 0;
    return push(new ObservationStep(*this, std::nullopt, added, QStringLiteral("přidat pozorování ") + stepName(added)));
}

bool LogbookEditing::change(const logbook::Observation& before, const logbook::Observation& after)
{
    return push(new ObservationStep(*this, before, after, QStringLiteral("změnit pozorování ") + stepName(before)));
}

bool LogbookEditing::remove(const std::vector<logbook::Observation>& observations)
{
    if (observations.empty())
        return true;
    bool all = true;
    undo_.beginMacro(observations.size() == 1 ? QStringLiteral("smazat pozorování ") + stepName(observations.front())
                                              : QStringLiteral("smazat %1 pozorování").arg(observations.size()));
    for (const logbook::Observation& o : observations)
        all = push(new ObservationStep(*this, o, std::nullopt, QString())) && all;
    undo_.endMacro();
    return all;
}
