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

// The instant of such a text, exactly as written: YYYY-MM-DDTHH:MM:SS with
// an optional fraction of one or more digits after a point. Only the form
// is checked (whether the fields make an instant is the ephemeris's to
// judge); nothing when the text has another form.
std::optional<ephemeris::UtcInstant> parseInstantText(std::string_view text);

} // namespace measure
