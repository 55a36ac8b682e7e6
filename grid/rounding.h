#pragma once

#include <math.h>

namespace grid {

// Nearest integer, ties to the even one (0.5 gives 0, 1.5 and 2.5 give 2),
// in the default rounding mode of the floating-point unit.
inline long long Round(long double x) { return ::llrintl(x); }

// Drops the fraction towards zero.
inline long long Trunc(long double x) { return static_cast<long long>(::truncl(x)); }

} // namespace grid
