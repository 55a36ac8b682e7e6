#pragma once

#include "observation/observation_time.h"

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

// The title for `clockTime` (whole minutes) on the clocks of `zone` on a
// day, read as `reading` (readWallClock): for a time the clocks skipped or
// showed twice, the note says which instant the sheet is for.
SheetTitle sheetTitle(const WallClockReading& reading, const QTimeZone& zone, QTime clockTime);

// Whether a zone is Universal Time itself ("UTC", "Etc/UTC" and their
// aliases), whose clock the UT line already shows.
bool isUniversalZone(const QTimeZone& zone);

// The labels of the lines for the observer's notes, in order.
QStringList noteLabels();
