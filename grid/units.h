#pragma once

namespace grid {

// Lengths on paper: device resolutions are in dots per inch, the drawing's
// sizes in millimetres, font sizes and PDF pages in points.
inline constexpr long double mmPerInch = 25.4L;
inline constexpr long double pointsPerInch = 72.0L;

} // namespace grid
