#include "picture_grid.h"

#include <algorithm>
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

void addLine(std::vector<GridLine>& grid, const GridLine& line, std::vector<Polyline> stretches)
{
    if (stretches.empty())
        return;
    grid.push_back(line);
    grid.back().stretches = std::move(stretches);
}

// A meridian's label stands beyond its point at this latitude, which puts
// the labels within 30 degrees of the pole's direction on the limb; the
// parallels are labelled up to this latitude, whose ends lie 40 degrees or
// more from it, so that the two kinds of labels keep to their own parts of
// the limb.
constexpr double meridianLabelLatitude = 60.0;
constexpr int lastLabelledParallel = 50;

// The point of the limb seen from the disk's centre beyond a point of the
// disk, in the picture seen face on and back.
std::optional<PicturePoint> limbBeyond(const PictureView& view, const PicturePoint& p)
{
    const PicturePoint f = faceOnPoint(view, p);
    const double dx = f.x - view.disk.cx, dy = f.y - view.disk.cy;
    const double d = std::hypot(dx, dy);
    if (!(d > 0.0))
        return std::nullopt;
    const double r = view.disk.radius;
    return picturePoint(view, {view.disk.cx + dx / d * r, view.disk.cy + dy / d * r});
}

} // namespace

std::vector<GridLine> pictureGrid(const PictureView& view, const grid::GridLines& lines, double l0Deg,
                                  double sampleDeg)
{
    std::vector<GridLine> grid;
    const int step = lines.spacingDeg;
    for (int lat = -90 + step; lat < 90; lat += step) {
        const LinePoint along = [lat](double lon) { return Heliographic{static_cast<double>(lat), lon}; };
        addLine(grid, {true, lat, lat == 0, true, {}}, visibleStretches(view, along, -180.0, 180.0, sampleDeg));
    }
    const bool carrington = lines.longitudes == grid::Longitudes::Carrington;
    if (carrington) {
        const LinePoint along = [](double lat) { return Heliographic{lat, 0.0}; };
        addLine(grid, {false, 0, true, false, {}}, visibleStretches(view, along, -90.0, 90.0, sampleDeg));
    }
    for (const grid::GridMeridian& m : grid::meridians(lines, l0Deg)) {
        const double lon = m.fromCentralDeg;
        const LinePoint along = [lon](double lat) { return Heliographic{lat, lon}; };
        addLine(grid, {false, m.label, !carrington && m.label == 0, true, {}},
                visibleStretches(view, along, -90.0, 90.0, sampleDeg));
    }
    return grid;
}

std::vector<GridLabel> gridLabels(const PictureView& view, std::span<const GridLine> grid)
{
    struct Ranked {
        GridLabel label;
        double rank;
    };
    std::vector<Ranked> ranked;
    const double labelLatitude = view.b0Deg < 0.0 ? -meridianLabelLatitude : meridianLabelLatitude;
    for (const GridLine& line : grid) {
        if (!line.labelled)
            continue;
        if (line.parallel) {
            if (std::abs(line.degrees) > lastLabelledParallel)
                continue;
            for (const Polyline& stretch : line.stretches) {
                const PicturePoint a = stretch.front(), b = stretch.back();
                if (std::hypot(a.x - b.x, a.y - b.y) < 1e-9 * view.disk.radius)
                    continue;
                for (const PicturePoint& end : {a, b})
                    ranked.push_back({{end, line.degrees, true, line.strong}, std::fabs(line.degrees) + 0.5});
            }
            continue;
        }
        // The meridian's longitude from the central meridian, read back
        // from its middle.
        const Polyline& middle = line.stretches[line.stretches.size() / 2];
        const auto onLine = heliographicAt(view, middle[middle.size() / 2]);
        if (!onLine)
            continue;
        const auto at = pictureOf(view, {labelLatitude, onLine->lonDeg});
        if (!at)
            continue;
        if (const auto limb = limbBeyond(view, *at))
            ranked.push_back({{*limb, line.degrees, false, line.strong}, std::fabs(onLine->lonDeg) + 0.75});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.label.strong != b.label.strong ? a.label.strong : a.rank < b.rank;
    });
    std::vector<GridLabel> labels;
    labels.reserve(ranked.size());
    for (const Ranked& r : ranked)
        labels.push_back(r.label);
    return labels;
}

std::vector<std::optional<PicturePoint>> setClearOfEachOther(std::span<const LabelCell> cells, double gap)
{
    std::vector<std::optional<PicturePoint>> corners;
    corners.reserve(cells.size());
    struct Placed {
        double left, top, right, bottom;
    };
    std::vector<Placed> placed;
    for (const LabelCell& cell : cells) {
        // The cell's centre, so far out that its nearest side keeps the gap.
        const double reach = std::fabs(cell.outward.x) * cell.width / 2 + std::fabs(cell.outward.y) * cell.height / 2;
        const double cx = cell.at.x + cell.outward.x * (gap + reach);
        const double cy = cell.at.y + cell.outward.y * (gap + reach);
        const Placed box{cx - cell.width / 2, cy - cell.height / 2, cx + cell.width / 2, cy + cell.height / 2};
        const bool clear = std::none_of(placed.begin(), placed.end(), [&](const Placed& p) {
            return box.left < p.right + gap && p.left < box.right + gap && box.top < p.bottom + gap &&
                   p.top < box.bottom + gap;
        });
        if (clear) {
            placed.push_back(box);
            corners.push_back(PicturePoint{box.left, box.top});
        } else {
            corners.push_back(std::nullopt);
        }
    }
    return corners;
}

} // namespace image
