#pragma once

#include <math.h>

namespace grid {

// The two roundings the drawings take their pixels with.
//
// Given:
//   x  long double  a coordinate or length, device pixels
//
// Returned (function value):
//   Round  the nearest integer, ties to the even one (0.5 gives 0, 1.5 and
//          2.5 give 2), in the default rounding mode of the floating-point
//          unit
//   Trunc  the integer part, the fraction dropped towards zero
//
// Notes:
//   Exact for every format of long double (x87's 64-bit significand and
//   53-bit ones alike). x must fit a long long; the drawings check their
//   ranges before (fitsPixelRange, dateGridFitsPixelRange).
inline long long Round(long double x) { return ::llrintl(x); }

inline long long Trunc(long double x) { return static_cast<long long>(::truncl(x)); }

} // namespace grid
