#pragma once

// Numbers as the measurement's texts write them (the position lines of
// sun-measure and the CSV files): a decimal point, a fixed count of
// decimals per quantity, and no minus sign on a value that rounds to zero.
// They do not follow the C locale: the program runs in the user's, whose
// decimal sign may be a comma.

#include <string>

namespace measure {

// The decimals of each quantity, one definition for every text.
inline constexpr int pixelDecimals = 1;         // a point's x and y, pixels
inline constexpr int diskDecimals = 3;          // the disk's centre and radius, pixels
inline constexpr int angleDecimals = 4;         // latitudes, longitudes, B0, P, L0, degrees
inline constexpr int radiiDecimals = 4;         // r/R
inline constexpr int positionAngleDecimals = 2; // position angle, degrees
inline constexpr int rotationDecimals = 4;      // Carrington rotation number

// A finite value with `decimals` decimals (0 to 17), rounded to nearest,
// ties to even as the C library prints them; -0.0001 at four decimals
// is 0.0000.
std::string fixedText(double value, int decimals);

// An angle of 0 <= value < 360 in the same form, where a value that rounds
// up to 360 reads 0 (359.99996 at four decimals is 0.0000).
std::string fixedAngle360(double value, int decimals);

} // namespace measure
