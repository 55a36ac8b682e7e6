#pragma once

// The date grid's legend: what it says, line by line. Shared with the date
// grid's drawing and its tests, not part of the grid's interface.

#include "date_grid.h"

#include <array>
#include <string>

namespace grid {

inline constexpr int legendLineCount = 5;

// The instant; B0, P and L0 as the dialog "Poloha Slunce" writes them, each
// after its name ("B₀ −7,25°"); and the disk's diameter in millimetres.
std::array<std::string, legendLineCount> legendLines(const DateGridOptions& options);

// B0 or P in degrees, whose sign matters to the observer: two decimals, a
// decimal comma, a true minus sign (U+2212) or a plus sign, and the degree
// sign: "−7,25°", "+0,16°". A value that rounds to zero has no sign.
std::string signedDegrees(double degrees);

// L0 in degrees, 0 to 360, the same way without a sign: "176,32°"; a value
// that rounds up to 360 is written "0,00°".
std::string longitudeDegrees(double degrees);

} // namespace grid
