#pragma once

// The levels of brightness in a picture that tell the disk from the sky and
// a line from the paper.

#include <optional>
#include <span>

namespace image {

// A quantile of sorted values.
//
// Given:
//   sorted  double[]  values in ascending order; must not be empty
//   q       double    the share, 0 to 1
//
// Returned (function value):
//   the value below which a share q of the values lie
double quantile(std::span<const double> sorted, double q);

// The two classes of brightness that Otsu's method splits values into.
//
// Given (otsuClasses):
//   sorted  double[]  brightness values in ascending order
//
// Returned (function value):
//   the threshold, the two classes' means and the dark class's share;
//   nothing when the values do not spread
//
// Notes:
//   The split is the one that makes the variance between the classes'
//   means largest, over 256 levels from the 0.1 % to the 99.9 % quantile,
//   the values beyond counted at those ends.
struct Classes {
    double threshold = 0.0;
    double darkMean = 0.0;
    double brightMean = 0.0;
    double darkShare = 0.0; // the share of values in the dark class
};
std::optional<Classes> otsuClasses(std::span<const double> sorted);

} // namespace image
