#pragma once

// The circle that best fits points on a limb: the points an observer clicks
// on the edge of the Sun's disk, or the limb points the disk finder finds.

#include "picture_view.h"

#include <optional>
#include <span>

namespace image {

struct CircleFit {
    Disk disk;
    double rmsPx = 0.0; // root mean square distance of the points from the circle, pixels
};

// The least-squares circle through three or more points: the circle whose
// centre and radius make the sum of the squared geometric distances of the
// points from it (|point - centre| - radius) least, found by Levenberg-
// Marquardt iteration from the algebraic fit (the circle that least-squares
// fits x^2 + y^2 + D x + E y + F = 0, exact for points on a circle).
//
//   points  picture coordinates, pixels; any number, in any order
//
// Returns the circle and the root mean square of the points' distances from
// it; three points give the circle through them, with rmsPx 0. The centre
// and radius are those of the least-squares minimum to about 1e-9 of the
// points' spread (the greatest distance of a point from their mean), and the
// points may cover any arc: a short arc leaves the radius as uncertain as
// the points make it, not biased.
//
// Nothing for fewer than three points, for points with a coordinate that is
// not finite, and for points that fix no circle: points that lie on one
// straight line to within a millionth of their spread (all of them in one or
// two places included), or that a straight line fits better than any circle
// of a radius up to a million times their spread.
std::optional<CircleFit> fitCircle(std::span<const PicturePoint> points);

} // namespace image
