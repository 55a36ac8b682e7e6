#pragma once

// Points moved to coordinates centred on their mean and scaled by their
// spread, where the circle's and the ellipse's fits work, so that their sums
// and tolerances do not depend on where in a picture, or how large, the
// points lie.

#include "picture_view.h"

#include <optional>
#include <span>
#include <vector>

namespace image {

struct ScaledPoints {
    std::vector<PicturePoint> points; // (p - mean) / spread
    PicturePoint mean;
    double spread = 0.0; // the farthest point's distance from the mean
};

// Given:     points  picture points
// Returned:  the points scaled as above; nothing when a coordinate is not
//            finite or all the points coincide.
std::optional<ScaledPoints> scaledPoints(std::span<const PicturePoint> points);

// Given:     points  scaled points (centred on their mean)
// Returned:  whether they all lie within 1e-6 spreads of the line through
//            the mean along their principal direction: too close to a line
//            to fix a circle or an ellipse.
bool onALine(const std::vector<PicturePoint>& points);

} // namespace image
