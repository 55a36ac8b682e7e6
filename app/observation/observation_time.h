#pragma once

#include "sun_orientation.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

// The time of an observation as the observer gives it, in Universal Time or
// in the local time of a zone, and the same instant in Universal Time.

// How the program writes a date and time: Czech order, minutes.
inline constexpr const char* observationTimeFormat = "d. M. yyyy H:mm";

// The first and last dates an observation may have, as typed: the span the
// ephemeris is checked for.
inline constexpr int firstObservationYear = 1950;
inline constexpr int lastObservationYear = 2100;
inline const QDate firstObservationDate{firstObservationYear, 1, 1};
inline const QDate lastObservationDate{lastObservationYear, 12, 31};

// The instant in UTC, as calendar fields for the ephemeris. `dateTime` is a
// valid QDateTime in any zone.
ephemeris::UtcInstant utcInstantOf(const QDateTime& dateTime);

// How a date and time on a zone's clocks reads as an instant.
struct WallClockReading {
    enum class Kind {
        Exact,    // the clocks showed it once
        Skipped,  // the clocks jumped over it (the hour lost when summer time starts)
        Repeated, // the clocks showed it twice (the hour repeated when summer time ends)
    };
    Kind kind = Kind::Exact;
    // The instant used, in UTC: for a skipped time the instant at that time
    // by the offset in force before the jump (2:30 in Prague's skipped hour
    // is 1:30 UT, which the clocks showed as 3:30 summer time); for a
    // repeated time the first of the two.
    QDateTime utc;
    // For a repeated time the second instant, in UTC; invalid otherwise.
    QDateTime secondUtc;
};

// Reads a valid date and time as the clocks of a valid zone showed it.
// Changes of the zone's offset are found from the offsets in force a day
// before and after, so a zone that changed its clocks twice within two days
// may be read with the wrong one.
WallClockReading readWallClock(QDate date, QTime time, const QTimeZone& zone);

// The abbreviation of the zone in force at a date and time of a zone, as
// Czech writes it: "SEČ" and "SELČ" for Central European (Summer) Time,
// which Czech names in words of its own; the zone's usual abbreviation
// otherwise ("UTC", "EET", "+03").
QString zoneAbbreviation(const QDateTime& local);

// An offset from UTC, whole minutes, with a true minus sign:
// "UTC+01:00", "UTC−05:00", "UTC+05:45".
QString utcOffsetText(int offsetSeconds);

// The zone in force at that date and time, with its offset:
// "SEČ, UTC+01:00".
QString zoneText(const QDateTime& local);

// A date and time on a zone's clocks with the zone's abbreviation:
// "29. 3. 2026 3:30 SELČ".
QString zoneClockText(const QDateTime& local);

// A date and time as the program writes it: "6. 3. 2026 1:00", with the
// seconds when there are any ("6. 3. 2026 1:00:30"), and their fraction
// after a decimal comma when there is one ("1. 3. 2014 0:00:27,9").
QString observationTimeText(const QDateTime& dateTime);

// The same instant in Universal Time, in the same form: "5. 3. 2026 23:00 UT".
QString universalTimeText(const QDateTime& dateTime);
