#pragma once

// The observer's log as the window "Snímek Slunce" uses it: the file the
// log window uses (logbookFilePath, in the data folder), opened when it is
// first needed and kept open while the window is, and the texts of the
// numbers the log proposes for the picture's groups.

#include "group_matching.h"
#include "logbook_store.h"

#include <QString>

#include <memory>

class PictureLog {
public:
    // The log file at `path`; nothing is opened yet.
    explicit PictureLog(QString path);
    ~PictureLog();

    // The log for what the window shows (the groups of the last days, the
    // proposed numbers): nothing while the file does not exist (opening a
    // picture creates no log), or when it cannot be used; problem() then
    // says why. A log that could not be used is not tried again for
    // showing, only for writing, so that a damaged file is not checked
    // again at every click.
    logbook::Logbook* forShowing();

    // The log for "Zapsat do deníku", created when it does not exist yet.
    // Throws CommandError with the log's Czech message (busy, damaged,
    // newer, foreign, failed), and the file is left as it was.
    logbook::Logbook& forWriting();

    // Why the log could not be used, empty when it could (or was not tried).
    const QString& problem() const { return problem_; }

private:
    void open();

    QString path_;
    std::unique_ptr<logbook::Logbook> log_;
    QString problem_;
};

// What the log proposes for a group, as the dialog "Zapsat do deníku"
// names it: "shoda se skupinou 12 (1,3°)", "nová skupina", "možný návrat
// skupiny 7 (4,2°)" (the distance from the earlier group).
QString proposalText(const tracking::NumberProposal& proposal);

// The proposed number as the measured groups' table shows it: "12 (1,3°)",
// "15 (nová)", "16 (možný návrat skupiny 7, 4,2°)".
QString proposedNumberText(const tracking::NumberProposal& proposal);
