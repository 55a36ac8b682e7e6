#pragma once

// The date grid's legend: what it says, line by line. Shared with the date
// grid's drawing and its tests, not part of the grid's interface.

#include "date_grid.h"

#include <array>
#include <string>

namespace grid {

inline constexpr int legendLineCount = 5;

// The legend's lines.
//
// Given:
//   options  DateGridOptions  the instant's text, the Sun's orientation
//                             (degrees) and the diameter (mm)
//
// Returned (function value):
//   UTF-8 lines: the instant; B0, P and L0 as the dialog "Poloha Slunce"
//   writes them, each after its name ("B₀ −7,25°"); and the disk's diameter
//   ("průměr 100 mm")
std::array<std::string, legendLineCount> legendLines(const DateGridOptions& options);

// Degrees as the legend writes them, independent of the locale.
//
// Given:
//   degrees  double  B0 or P (signedDegrees), L0 from 0 to 360
//                    (longitudeDegrees)
//
// Returned (function value):
//   UTF-8 text with two decimals, a decimal comma and the degree sign.
//   signedDegrees: a true minus sign (U+2212) or a plus sign, "−7,25°",
//   "+0,16°", and no sign for a value that rounds to zero.
//   longitudeDegrees: no sign, "176,32°", and "0,00°" for a value that
//   rounds up to 360.
std::string signedDegrees(double degrees);
std::string longitudeDegrees(double degrees);

} // namespace grid
