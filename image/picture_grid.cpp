#include "picture_grid.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace image {

namespace {

constexpr double degree = std::numbers::pi / 180.0;
// Halvings of a sample's interval that put a limb crossing within 1e-15 of
// a degree of it.
constexpr int crossingHalvings = 60;

// A line of the grid as a function of the angle along it: longitude on a
// parallel, latitude on a meridian.
using LinePoint = std::function<Heliographic(double)>;

// How far in front of the limb's plane a point lies, in units of the
// distance to it: not negative where the point is seen.
double depth(const PictureView& view, const Heliographic& p)
{
    const double sinB = std::sin(view.b0Deg * degree), cosB = std::cos(view.b0Deg * degree);
    const double z = std::sin(p.latDeg * degree) * sinB
                   + std::cos(p.latDeg * degree) * std::cos(p.lonDeg * degree) * cosB;
    return z * view.distance - 1.0;
}

// The angle between a seen and an unseen one at which the line meets the
// limb.
double limbCrossing(const PictureView& view, const LinePoint& at, double seen, double unseen)
{
    for (int i = 0; i < crossingHalvings; ++i) {
        const double middle = (seen + unseen) / 2;
        (depth(view, at(middle)) >= 0.0 ? seen : unseen) = middle;
    }
    return seen;
}

// The visible stretches of a line from angle `first` to `last`.
std::vector<Polyline> visibleStretches(const PictureView& view, const LinePoint& at, double first, double last,
                                       double sampleDeg)
{
    std::vector<Polyline> stretches;
    const int samples = static_cast<int>(std::ceil((last - first) / sampleDeg));
    double previous = first;
    bool previousSeen = depth(view, at(first)) >= 0.0;
    if (previousSeen)
        stretches.emplace_back();
    for (int k = 0; k <= samples; ++k) {
        const double angle = k == samples ? last : first + k * (last - first) / samples;
        const bool seen = depth(view, at(angle)) >= 0.0;
        if (seen != previousSeen) {
            const double limb = seen ? limbCrossing(view, at, angle, previous) : limbCrossing(view, at, previous, angle);
            if (seen)
                stretches.emplace_back();
            if (const auto p = pictureOf(view, at(limb)))
                stretches.back().push_back(*p);
        }
        if (seen) {
            if (const auto p = pictureOf(view, at(angle)))
                stretches.back().push_back(*p);
        }
        previous = angle;
        previousSeen = seen;
    }
    std::erase_if(stretches, [](const Polyline& s) { return s.size() < 2; });
    return stretches;
}

void addLine(std::vector<GridLine>& grid, bool parallel, int degrees, std::vector<Polyline> stretches)
{
    if (!stretches.empty())
        grid.push_back({parallel, degrees, std::move(stretches)});
}

} // namespace

std::vector<GridLine> pictureGrid(const PictureView& view, int stepDeg, double sampleDeg)
{
    std::vector<GridLine> grid;
    for (int lat = -90 + stepDeg; lat < 90; lat += stepDeg) {
        const LinePoint along = [lat](double lon) { return Heliographic{static_cast<double>(lat), lon}; };
        addLine(grid, true, lat, visibleStretches(view, along, -180.0, 180.0, sampleDeg));
    }
    for (int lon = -90; lon <= 90; lon += stepDeg) {
        const LinePoint along = [lon](double lat) { return Heliographic{lat, static_cast<double>(lon)}; };
        addLine(grid, false, lon, visibleStretches(view, along, -90.0, 90.0, sampleDeg));
    }
    return grid;
}

} // namespace image
