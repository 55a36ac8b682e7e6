#include "date_grid_layout.h"

#include <algorithm>
#include <cstdlib>
#include <math.h>

namespace grid {

namespace {

// A digit is about 0.55 to 0.64 of the font's height wide and a text cell
// about 1.15 of it high in the sans-serif fonts the program meets.
constexpr long double charWidthPerEm = 0.65L;
constexpr long double cellHeightPerEm = 1.2L;
constexpr long double pointsPerInch = 72;

long double dot(CanvasPoint a, CanvasPoint b) { return a.x * b.x + a.y * b.y; }

CanvasPoint scaled(CanvasPoint a, long double k) { return {a.x * k, a.y * k}; }

// The unit normal of direction d on the side where `side` points.
CanvasPoint normalTowards(CanvasPoint d, CanvasPoint side)
{
    const CanvasPoint n{-d.y, d.x};
    return dot(n, side) < 0 ? scaled(n, -1) : n;
}

// How far a box reaches from its centre across a line with unit normal n.
long double halfExtent(CanvasPoint n, TextBox box)
{
    return fabsl(n.x) * box.width / 2 + fabsl(n.y) * box.height / 2;
}

// The number of characters of a whole number's decimal text, its sign
// included.
std::size_t decimalLength(int value)
{
    std::size_t n = value < 0 ? 2 : 1;
    for (long long v = std::abs(static_cast<long long>(value)); v >= 10; v /= 10)
        ++n;
    return n;
}

// A degree label as the placement sees it: the point it names, its cell's
// size, and where its cell went.
struct LabelSpot {
    CanvasPoint at;
    TextBox box;
    std::optional<CanvasPoint> corner;
};

CanvasPoint centreOf(CanvasPoint corner, TextBox box) { return {corner.x + box.width / 2, corner.y + box.height / 2}; }

bool cellsOverlap(CanvasPoint a, TextBox aBox, CanvasPoint b, TextBox bBox)
{
    return a.x < b.x + bBox.width && b.x < a.x + aBox.width && a.y < b.y + bBox.height && b.y < a.y + aBox.height;
}

// The two lines the labels run along.
enum class LabelLine { CentralMeridian, Equator };

// A label's place along a line it stands beside: its latitude beside the
// central meridian, its longitude beside the equator; nothing for a line it
// is not beside.
std::optional<long double> placeAlong(const DegreeLabel& label, LabelLine line)
{
    if (line == LabelLine::CentralMeridian)
        return label.lon == 0 ? std::optional<long double>(label.lat) : std::nullopt;
    return label.lat == 0 ? std::optional<long double>(label.lon) : std::nullopt;
}

// The labels' cells placed so far, and the checks a new one must pass.
class LabelPlacement {
public:
    LabelPlacement(std::span<const DegreeLabel> labels, std::vector<LabelSpot>& spots)
        : labels_(labels)
        , spots_(spots)
    {
    }

    // Whether a cell at `corner` for label k covers none placed so far and
    // stands in order with its placed neighbours along each of its lines.
    bool fits(std::size_t k, CanvasPoint corner) const
    {
        const TextBox box = spots_[k].box;
        for (const std::size_t j : placed_)
            if (cellsOverlap(corner, box, *spots_[j].corner, spots_[j].box))
                return false;
        for (const LabelLine line : {LabelLine::CentralMeridian, LabelLine::Equator})
            if (!inOrderAlong(line, k, corner))
                return false;
        return true;
    }

    void place(std::size_t k, CanvasPoint corner)
    {
        spots_[k].corner = corner;
        placed_.push_back(k);
    }

private:
    // The cells of label k and of each neighbour along the line, the nearest
    // placed one on either side, follow each other the way their points do.
    bool inOrderAlong(LabelLine line, std::size_t k, CanvasPoint corner) const
    {
        const std::optional<long double> own = placeAlong(labels_[k], line);
        if (!own)
            return true;
        std::optional<std::size_t> before;
        std::optional<std::size_t> after;
        for (const std::size_t j : placed_) {
            const std::optional<long double> other = placeAlong(labels_[j], line);
            if (!other)
                continue;
            if (*other < *own && (!before || *other > *placeAlong(labels_[*before], line)))
                before = j;
            if (*other > *own && (!after || *other < *placeAlong(labels_[*after], line)))
                after = j;
        }
        const CanvasPoint centre = centreOf(corner, spots_[k].box);
        for (const std::optional<std::size_t> j : {before, after}) {
            if (!j)
                continue;
            const LabelSpot& s = spots_[*j];
            const CanvasPoint otherCentre = centreOf(*s.corner, s.box);
            const CanvasPoint points{spots_[k].at.x - s.at.x, spots_[k].at.y - s.at.y};
            const CanvasPoint cells{centre.x - otherCentre.x, centre.y - otherCentre.y};
            if (dot(points, cells) <= 0)
                return false;
        }
        return true;
    }

    std::span<const DegreeLabel> labels_;
    std::vector<LabelSpot>& spots_;
    std::vector<std::size_t> placed_;
};

} // namespace

std::vector<std::optional<CanvasPoint>> placeDegreeLabels(const SunProjection& sun, std::span<const DegreeLabel> labels,
                                                          long double gap, long double em)
{
    std::vector<LabelSpot> spots(labels.size());
    std::vector<long double> depth(labels.size());
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const Angle& lat = wholeDegree(labels[k].lat);
        const Angle lon = angleOf(labels[k].lon);
        depth[k] = sun.depth(lat, lon);
        spots[k].at = sun.parallel(lat).at(lon);
        spots[k].box = textBox(decimalLength(labels[k].value), em);
        if (depth[k] >= 0)
            order.push_back(k);
    }
    // From the disk's centre outwards: the nearer a point is to the centre,
    // the more it stands towards the observer.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });

    LabelPlacement placement(labels, spots);
    for (const std::size_t k : order) {
        const DegreeLabel& label = labels[k];
        const Angle& lat = wholeDegree(label.lat);
        const Angle lon = angleOf(label.lon);
        const CanvasPoint alongParallel = sun.parallel(lat).direction(lon);
        const CanvasPoint alongMeridian = sun.meridian(lon).direction(lat);
        for (const SkyPoint towards : {label.towards, label.aside}) {
            const CanvasPoint corner = placeInCorner(spots[k].at, alongParallel, alongMeridian, sun.direction(towards),
                                                     spots[k].box, gap);
            if (placement.fits(k, corner)) {
                placement.place(k, corner);
                break;
            }
        }
    }

    std::vector<std::optional<CanvasPoint>> corners;
    corners.reserve(spots.size());
    for (const LabelSpot& s : spots)
        corners.push_back(s.corner);
    return corners;
}

long double emPixels(int points, std::int32_t resolution)
{
    return static_cast<long double>(points) * resolution / pointsPerInch;
}

TextBox textBox(std::size_t characters, long double em)
{
    return {characters * charWidthPerEm * em, cellHeightPerEm * em};
}

// The corner is the one between su u and sv v whose signs agree with
// `towards`. The box's centre c is where it touches both lines moved `gap`
// into that corner: n_u . c = reach across u and n_v . c = reach across v,
// two equations solved by Cramer's rule. The lines must cross at an angle.
CanvasPoint placeInCorner(CanvasPoint at, CanvasPoint u, CanvasPoint v, CanvasPoint towards, TextBox box,
                          long double gap)
{
    const CanvasPoint alongU = dot(u, towards) < 0 ? scaled(u, -1) : u;
    const CanvasPoint alongV = dot(v, towards) < 0 ? scaled(v, -1) : v;
    const CanvasPoint nu = normalTowards(u, alongV);
    const CanvasPoint nv = normalTowards(v, alongU);
    const long double hu = halfExtent(nu, box) + gap;
    const long double hv = halfExtent(nv, box) + gap;
    const long double det = nu.x * nv.y - nu.y * nv.x;
    const CanvasPoint c{(hu * nv.y - hv * nu.y) / det, (nu.x * hv - nv.x * hu) / det};
    return {at.x + c.x - box.width / 2, at.y + c.y - box.height / 2};
}

Surroundings surroundings(long double radius, const Metrics& m, long double labelEm, long double legendEm)
{
    const long double cx = radius + m.left;
    const long double cy = radius + m.top;
    const long double beyond = radius + 3.0L * m.off;
    const TextBox letter = textBox(1, labelEm);
    Surroundings s;
    s.north = {cx - letter.width / 2, cy - beyond - letter.height};
    s.south = {cx - letter.width / 2, cy + beyond};
    s.left = {cx - beyond - letter.width, cy - letter.height / 2};
    s.right = {cx + beyond, cy - letter.height / 2};
    s.legendLineStep = textBox(1, legendEm).height;
    s.legend = {static_cast<long double>(m.left), s.south.y + letter.height + m.off};
    return s;
}

} // namespace grid
