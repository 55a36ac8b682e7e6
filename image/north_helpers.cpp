/*
 * Turns clicked picture points into the direction of celestial north, in degrees counterclockwise
 * from up within [0, 360).
 */
#include "north_helpers.h"

#include <cmath>
#include <numbers>

namespace image {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

std::optional<double> direction(const PicturePoint& from, const PicturePoint& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0.0 && dy == 0.0)
        return std::nullopt;
    // Picture y grows downwards, so a target straight above gives atan2(0, positive) = 0 and one
    // straight to the left gives 90, counterclockwise from up.
    return std::atan2(-dx, -dy) / degree;
}

double normalized360(double degrees)
{
    const double a = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument, so -90 first gives -90 and is turned into 270.
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

std::optional<double> northFromDrift(const PicturePoint& before, const PicturePoint& after, bool mirrored)
{
    const auto west = direction(before, after);
    if (!west)
        return std::nullopt;
    return normalized360(mirrored ? *west - 90.0 : *west + 90.0);
}

std::optional<double> northFromMark(const Disk& disk, const PicturePoint& mark)
{
    const auto north = direction({disk.cx, disk.cy}, mark);
    return north ? std::optional(normalized360(*north)) : std::nullopt;
}

} // namespace image
