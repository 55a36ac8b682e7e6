/*
 * Moves points to coordinates centred on their mean and divided by their largest distance from it.
 * onALine then tests, in those units, whether the scaled points are too close to a straight line
 * to fix a conic.
 */
#include "scaled_points.h"

#include <algorithm>
#include <cmath>

namespace image {

namespace {

constexpr double collinearTolerance = 1e-6;

} // namespace

std::optional<ScaledPoints> scaledPoints(std::span<const PicturePoint> points)
{
    ScaledPoints s;
    for (const PicturePoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return std::nullopt;
        s.mean.x += p.x;
        s.mean.y += p.y;
    }
    s.mean.x /= static_cast<double>(points.size());
    s.mean.y /= static_cast<double>(points.size());
    for (const PicturePoint& p : points)
        s.spread = std::max(s.spread, std::hypot(p.x - s.mean.x, p.y - s.mean.y));
    // Coincident points leave spread 0. An empty span also ends here, with spread 0. Coordinates
    // so far apart that hypot overflows give infinity.
    if (!(s.spread > 0.0) || !std::isfinite(s.spread))
        return std::nullopt;
    s.points.reserve(points.size());
    for (const PicturePoint& p : points)
        s.points.push_back({(p.x - s.mean.x) / s.spread, (p.y - s.mean.y) / s.spread});
    return s;
}

bool onALine(const std::vector<PicturePoint>& points)
{
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (const PicturePoint& p : points) {
        sxx += p.x * p.x;
        sxy += p.x * p.y;
        syy += p.y * p.y;
    }
    // Half the angle of the second moments gives the direction of greatest spread, and (nx, ny) is
    // the unit normal to it. The test assumes that the points are already centred.
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    const double nx = -std::sin(angle), ny = std::cos(angle);
    double farthest = 0.0;
    for (const PicturePoint& p : points)
        farthest = std::max(farthest, std::fabs(p.x * nx + p.y * ny));
    return farthest <= collinearTolerance;
}

} // namespace image
