#pragma once

#include "sheets/local_instant.h"

#include <QString>
#include <QStringList>

// The texts at the top of a sheet: the instant in Czech form, on the clock of
// the chosen zone and in UT, and a note when the clock time asked for did not
// exist that day or came twice.
struct SheetTitle {
    QString local;     // "6. 3. 2026 10:00 SEČ"; empty when the zone is UTC itself
    QString universal; // "6. 3. 2026 9:00 UT"
    QString note;      // empty for a time that existed once
};

// The title for the instant chosen for `clockTime` (whole minutes).
SheetTitle sheetTitle(const LocalInstant& instant, QTime clockTime);

// Whether a zone is Universal Time itself ("UTC", "Etc/UTC" and their
// aliases), whose clock the UT line already shows.
bool isUniversalZone(const QTimeZone& zone);

// The labels of the lines for the observer's notes, in order.
QStringList noteLabels();
