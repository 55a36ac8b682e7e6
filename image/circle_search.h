#pragma once

// Circles that many of a set of points lie on, where many other points lie
// anywhere: the rough search for the limb among the edges and lines of a
// reduced picture.

#include "picture_view.h"

#include <span>
#include <vector>

namespace image {

struct CircleSearch {
    double tolerance = 1.0;  // how far from a circle a point on it may lie, pixels
    double minRadius = 0.0;  // pixels
    double maxRadius = 0.0;  // pixels
    int candidates = 1;      // how many distinct circles to give at most
};

// Circles through many of the points.
//
// Given:
//   points  PicturePoint[]  candidate points of a limb or a drawn circle,
//                           picture pixels
//   search  CircleSearch    the tolerance and radius limits (pixels) and
//                           how many circles to give at most
//
// Returned (function value):
//   distinct circles (whose centres or radii differ by more than twice the
//   tolerance), the one with the most points first; each has at least 3
//   points within the tolerance and a radius within the limits. Empty for
//   fewer than three points or when no circle qualifies.
//
// Notes:
// 1) Method: random sampling (RANSAC): circles through three points drawn
//    at random, each scored by the points within the tolerance of it, the
//    best of them fitted again by least squares to their points.
// 2) The sampling is seeded alike on every call: the same points give the
//    same circles. Its work grows with the number of points up to 8000 (of
//    more, it takes a fixed choice of 8000, and scores its samples on 2000
//    of those) and stops at 600 samples, or once the best circle makes a
//    better one unlikely.
std::vector<Disk> searchCircles(std::span<const PicturePoint> points, const CircleSearch& search);

} // namespace image
