#pragma once

#include "sun_orientation.h"

#include <QDateTime>
#include <QString>

// The time of an observation as the observer gives it, in the computer's
// local time, and the same instant in Universal Time.

// How the dialog writes a date and time: Czech order, minutes.
inline constexpr const char* observationTimeFormat = "d. M. yyyy H:mm";

// The instant in UTC, as calendar fields for the ephemeris. `dateTime` is a
// valid QDateTime in any time spec; a local time that a daylight-saving change
// skips is not valid (QDateTimeEdit moves it past the gap by itself).
ephemeris::UtcInstant utcInstantOf(const QDateTime& dateTime);

// The local zone in force at that local time, with its offset:
// "CET, UTC+01:00".
QString zoneText(const QDateTime& local);

// The same instant in Universal Time: "5. 3. 2026 23:00 UT".
QString universalTimeText(const QDateTime& dateTime);
