#pragma once

// Numbers as the measurement's texts write them (the position lines of
// sun-measure and the CSV files): the one fixed-decimals formatter
// (grid::fixedText: a decimal point, no minus sign on a value that rounds
// to zero, whatever the locale) with a fixed count of decimals per
// quantity.

#include "decimal_text.h"

#include <string>

namespace measure {

// The decimals of each quantity, one definition for every text.
inline constexpr int pixelDecimals = 1;         // a point's x and y, pixels
inline constexpr int diskDecimals = 3;          // the disk's centre and radius, pixels
inline constexpr int angleDecimals = 4;         // latitudes, longitudes, B0, P, L0, degrees
inline constexpr int radiiDecimals = 4;         // r/R
inline constexpr int positionAngleDecimals = 2; // position angle, degrees
inline constexpr int rotationDecimals = 4;      // Carrington rotation number

using grid::fixedAngle360;
using grid::fixedText;

} // namespace measure
