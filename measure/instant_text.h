#pragma once

// The UT instant of a measurement as its file and its CSV files write it:
// ISO 8601 in UTC without a zone, 2015-03-06T09:30:00, the seconds with the
// fewest decimals that read back to the same double (2015-03-06T09:30:05.25),
// none when they are whole.

#include "sun_orientation.h"

#include <optional>
#include <string>
#include <string_view>

namespace measure {

// The text of an instant whose fields are within UtcInstant's ranges and
// whose year has four digits (0 to 9999).
std::string instantText(const ephemeris::UtcInstant& instant);

// The text of such an instant with its second at a fixed count of decimals,
// as the source of a time wrote it: 2014-03-01T00:00:27.90.
//
// Given:
//   instant          fields within UtcInstant's ranges, a year of 0 to 9999,
//                    a second with at most `secondDecimals` decimals
//   secondDecimals   0 to 17; none: no point
//
// Returned:
//   the text, digits and a decimal point whatever the C locale says
//
// Notes:
//   1. The second is rounded as fixedText rounds; a second with more
//      decimals than asked for may round up to 60 (or 61) and is not
//      carried into the minute.
std::string instantText(const ephemeris::UtcInstant& instant, int secondDecimals);

// The instant of such a text, exactly as written: YYYY-MM-DDTHH:MM:SS with
// an optional fraction of one or more digits after a point. Only the form
// is checked (whether the fields make an instant is the ephemeris's to
// judge); nothing when the text has another form.
std::optional<ephemeris::UtcInstant> parseInstantText(std::string_view text);

} // namespace measure
