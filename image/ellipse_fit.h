#pragma once

// The ellipse that best fits points on a limb: the Sun's disk photographed
// on a projection screen at an angle, scanned from a tilted sheet, or
// flattened by refraction near the horizon shows as an ellipse.

#include "picture_view.h"

#include <optional>
#include <span>

namespace image {

// An ellipse in picture coordinates.
//
//   cx, cy    its centre, pixels
//   a, b      its semi-axes, pixels, a >= b > 0
//   angleDeg  the direction of its major axis from the picture's x axis
//             towards its y axis (clockwise as shown), degrees, 0 <= angle
//             < 180
struct Ellipse {
    double cx = 0.0;
    double cy = 0.0;
    double a = 0.0;
    double b = 0.0;
    double angleDeg = 0.0;
};

struct EllipseFit {
    Ellipse ellipse;
    double rmsPx = 0.0; // root mean square distance of the points from the ellipse, pixels
};

// The least-squares ellipse through five or more points: the ellipse whose
// centre, axes and angle make the sum of the squared distances of the
// points from it least, found by Levenberg-Marquardt iteration from the
// algebraic fit (the conic that least-squares fits the points, exact for
// points on an ellipse), or from the least-squares circle where that conic
// is no ellipse. A point's distance is taken to first order (the conic's
// value over the length of its gradient), which differs from the true
// distance by about distance^2 / b: a thousandth of a pixel for limb points
// a pixel off a disk of 1000 pixels.
//
//   points  picture coordinates, pixels; any number, in any order
//
// Returns the ellipse and the root mean square of the points' distances
// from it; five points on an ellipse give that ellipse with rmsPx 0. For
// points on an ellipse the centre and the axes come out within about 1e-9
// of the points' spread (the greatest distance of a point from their mean).
//
// Nothing for fewer than five points, for points with a coordinate that is
// not finite, and for points that fix no ellipse: points on a straight line
// (to a millionth of their spread), and points whose best ellipse is more
// than a thousand times as long as it is wide or larger than a million
// times their spread.
std::optional<EllipseFit> fitEllipse(std::span<const PicturePoint> points);

// A point's distance from the ellipse to first order, as fitEllipse takes
// it: negative inside, pixels.
double distanceFromEllipse(const Ellipse& e, const PicturePoint& p);

// The distance from the ellipse's centre to its edge in the direction
// `directionRad` (radians from the picture's x axis towards its y axis).
double ellipseRadiusTowards(const Ellipse& e, double directionRad);

} // namespace image
