#pragma once

// How the log's window writes an observation's fields and reads what the
// observer types into them, in Czech: dates as "12. 5. 2024", UT as "9:30",
// the seeing's parts, whole counts. A text that cannot be read throws
// CommandError naming the field; whether the value is one the log takes is
// the log's to say (observation_check.h).

#include "observation.h"

#include <QString>

#include <optional>

// The instant's UT date and time of day: "12. 5. 2024", "9:30" (with the
// whole seconds where there are any: "8:01:27").
QString dayText(const ephemeris::UtcInstant& utc);
QString utText(const ephemeris::UtcInstant& utc);

// A part of the seeing, empty when not given.
QString letterText(const std::optional<char>& letter);
QString scaleText(const std::optional<int>& value);

// A date typed as readTypedTime reads one ("12. 5. 2024", "2024-05-12"),
// with the time of day of `keep`.
ephemeris::UtcInstant readDay(const QString& text, const ephemeris::UtcInstant& keep);

// A time of day typed as "9:30", "9.30" or "9:30:27", on the date of
// `keep`.
ephemeris::UtcInstant readUt(const QString& text, const ephemeris::UtcInstant& keep);

// A date and time typed as readTypedTime reads them, in UT.
ephemeris::UtcInstant readInstant(const QString& text);

// The AAVSO letter: empty, or one of E, G, F, P in either case.
std::optional<char> readLetter(const QString& text);

// Klid or ostrost: empty, or a whole number.
std::optional<int> readScale(const QString& field, const QString& text);

// A count of groups or spots: a whole number of 0 or more.
int readCount(const QString& field, const QString& text);
