#pragma once

#include "sun_orientation.h"

#include <QDateTime>
#include <QString>

// The time of an observation as the observer gives it, in the computer's
// local time, and the same instant in Universal Time.

// How the dialog writes a date and time: Czech order, minutes.
inline constexpr const char* observationTimeFormat = "d. M. yyyy H:mm";

// The instant in UTC, as calendar fields for the ephemeris. `dateTime` is a
// valid QDateTime, local or not; a local time that a change to summer time
// skips is not valid, and QDateTimeEdit never gives one.
ephemeris::UtcInstant utcInstantOf(const QDateTime& dateTime);

// The abbreviation of the zone in force at a local time, as Czech writes it:
// "SEČ" and "SELČ" for Central European (Summer) Time, which Czech names in
// words of its own; the zone's usual abbreviation otherwise ("UTC", "EET").
QString zoneAbbreviation(const QDateTime& local);

// The local zone in force at that local time, with its offset:
// "SEČ, UTC+01:00".
QString zoneText(const QDateTime& local);

// The same instant in Universal Time: "5. 3. 2026 23:00 UT".
QString universalTimeText(const QDateTime& dateTime);
