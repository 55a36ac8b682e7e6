#pragma once

// The date grid's legend: what it says, line by line. Shared with the date
// grid's drawing and its tests, not part of the grid's interface.

#include "date_grid.h"

#include <array>
#include <string>

namespace grid {

inline constexpr int legendLineCount = 5;

// The instant; B0, P and L0 in degrees with two decimals and a decimal comma,
// as Czech writes them; and the disk's diameter in millimetres.
std::array<std::string, legendLineCount> legendLines(const DateGridOptions& options);

// A number with two decimals and a decimal comma; one that rounds to zero is
// written without a sign.
std::string twoDecimals(double value);

} // namespace grid
