#pragma once

// The levels of brightness in a picture that tell the disk from the sky and
// a line from the paper.

#include <optional>
#include <span>

namespace image {

// The value below which a share q (0 to 1) of the values lie, of values
// sorted in ascending order; `sorted` must not be empty.
double quantile(std::span<const double> sorted, double q);

// The two classes of brightness that Otsu's method splits values into: the
// split that makes the variance between the classes' means largest, over
// 256 levels from the 0.1 % to the 99.9 % quantile, the values beyond
// counted at those ends. Of values sorted in ascending order; nothing when
// they do not spread.
struct Classes {
    double threshold = 0.0;
    double darkMean = 0.0;
    double brightMean = 0.0;
    double darkShare = 0.0; // the share of values in the dark class
};
std::optional<Classes> otsuClasses(std::span<const double> sorted);

} // namespace image
