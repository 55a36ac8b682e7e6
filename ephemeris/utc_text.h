#pragma once

#include "sun_orientation.h"

#include <optional>
#include <string>
#include <string_view>

namespace ephemeris {

// An instant in UTC as the command-line tools take it.
//
// Given:
//   text  text  YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, each field of
//               exactly that many decimal digits
//
// Returned (function value):
//   the instant's fields (whole seconds); nothing when the text has
//   another form
//
// Notes:
//   Only the form is checked: whether the fields make an instant is the
//   ephemeris's to judge (sunOrientation throws EphemerisError).
std::optional<UtcInstant> parseUtcInstant(std::string_view text);

// The instant as a drawing's legend gives it.
//
// Given:
//   instant  UtcInstant  the instant in UTC
//
// Returned (function value):
//   UTF-8 text in the Czech order the program's windows write dates in:
//   "6. 3. 2026 0:00 UT", with the whole seconds after the minutes when
//   there are any ("31. 12. 2016 23:59:60 UT"); a fraction of a second is
//   left out
std::string utcText(const UtcInstant& instant);

} // namespace ephemeris
