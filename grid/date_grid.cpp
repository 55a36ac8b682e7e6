#include "date_grid.h"

#include "date_grid_layout.h"
#include "date_grid_legend.h"
#include "decimal.h"
#include "drawing_state.h"
#include "kresli_layout.h"
#include "pixel.h"
#include "sun_projection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <math.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every line is drawn over the visible hemisphere only, from the exact point
// where it meets the limb (or a pole, or all round) through every whole
// degree inside, as a polyline of separate segments each from the previous
// vertex. A tick crosses the line at every whole degree, perpendicular to the
// line's image there: on a grid turned by P no fixed direction of the canvas
// crosses every line, and near the poles and the limb the lines turn far from
// the axis and from its normal, so a tick along either would lie along some
// of them. At the disk centre with P = 0 the ticks run as the main grid's do.

namespace grid {

namespace {

// An end of a line within this many degrees of a whole degree is that degree.
constexpr long double wholeTolerance = 1e-9L;
// The meridians carry ticks as far as the parallels reach; nearer the poles
// they close in on each other and the ticks would merge into a blot.
constexpr int lastTickedLatitude = 80;

// The nearest integer, ties to even, as Round gives it: rintl rounds in the
// default rounding mode exactly for every format of long double, where adding
// and taking away 1.5 * 2^63 rounds only with x87's 64-bit significand. The
// integer converts to double exactly below 2^53, far beyond every coordinate
// that fits 32 bits. GCC turns rintl into one x87 instruction (frndint), while
// llrintl stays a call into the maths library: for the drawing's thousands
// of points that call doubles the time of the drawing's computation.
long long nearest(long double v) { return static_cast<long long>(static_cast<double>(rintl(v))); }

Pixel rounded(CanvasPoint p) { return {static_cast<int>(nearest(p.x)), static_cast<int>(nearest(p.y))}; }

std::optional<int> wholeAt(long double degrees)
{
    const long double whole = nearest(degrees);
    if (fabsl(degrees - whole) > wholeTolerance)
        return std::nullopt;
    return static_cast<int>(whole);
}

// Every line and every tick is drawn rightwards or downwards, whichever way
// it runs more. Pixel surfaces draw one-pixel lines that way natively and
// leave out the end point as a canvas must; lines the other way round the
// Qt canvas lays out pixel by pixel itself, which takes longer.
template <class T>
bool runsForwards(T dx, T dy)
{
    return std::abs(dx) >= std::abs(dy) ? dx >= 0 : dy >= 0;
}

// Half a tick across a line whose image runs along the unit vector `along`.
Pixel halfTick(CanvasPoint along, long double tick) { return rounded({-along.y * tick, along.x * tick}); }

// The half-ticks across the parallels at every whole degree of longitude.
// The parallels' images are similar ellipses, stacked along the axis, so at
// one longitude all of them run the way the equator does: one table serves
// the seventeen.
class ParallelTicks {
public:
    ParallelTicks(const SunProjection& sun, long double tick, const ShiftedDegrees& degrees)
    {
        const Arc equator = sun.parallel(wholeDegree(0));
        for (int d = -180; d <= 180; ++d)
            half_[d + 180] = halfTick(equator.direction(degrees.at(d)), tick);
    }

    Pixel at(int degrees) const { return half_[degrees + 180]; }

private:
    std::array<Pixel, 361> half_;
};

// A parallel or a meridian: its image, where it is visible, and the half of
// the tick it carries at a whole degree, if any.
// A light grid's lines carry no ticks.
struct Parallel {
    Arc arc;
    std::optional<Span> span;
    const ParallelTicks* ticks;

    std::optional<Pixel> tick(const Angle&, int degrees, bool) const
    {
        return ticks ? std::optional(ticks->at(degrees)) : std::nullopt;
    }
};

struct Meridian {
    Arc arc;
    std::optional<Span> span;
    std::optional<long double> tickLength;

    std::optional<Pixel> tick(const Angle& at, int degrees, bool inside) const
    {
        if (!tickLength || std::abs(degrees) > lastTickedLatitude)
            return std::nullopt;
        return halfTick(inside ? arc.directionInside(at) : arc.direction(at), *tickLength);
    }
};

// Draws a line's vertices in order, each joined to the previous one, with a
// tick across the line at every whole degree that carries one. The first
// vertex gets a segment of zero length, as the main grid's lines begin.
template <class Line>
class LineDrawer {
public:
    LineDrawer(Canvas& canvas, const Line& line) : canvas_(canvas), line_(line) {}

    // `inside` tells a whole degree strictly inside the visible part from
    // an end of it.
    void vertex(const Angle& at, std::optional<int> wholeDegree, bool inside)
    {
        const Pixel p = rounded(line_.arc.at(at));
        const Pixel from = started_ ? prev_ : p;
        canvas_.MoveTo(from.x, from.y);
        canvas_.LineTo(p.x, p.y);
        prev_ = p;
        started_ = true;
        if (!wholeDegree)
            return;
        if (std::optional<Pixel> half = line_.tick(at, *wholeDegree, inside)) {
            if (!runsForwards(half->x, half->y))
                *half = {-half->x, -half->y};
            canvas_.MoveTo(p.x - half->x, p.y - half->y);
            canvas_.LineTo(p.x + half->x, p.y + half->y);
        }
    }

private:
    Canvas& canvas_;
    const Line& line_;
    Pixel prev_{};
    bool started_ = false;
};

template <class Line>
void drawLine(Canvas& canvas, const Line& line, const ShiftedDegrees& degrees)
{
    const std::optional<Span>& span = line.span;
    if (!span)
        return;
    // A line seen all round begins and ends at one point, so it is drawn
    // along increasing degrees and closes on its first vertex, which has the
    // tick.
    const CanvasPoint a = line.arc.at(span->first.angle);
    const CanvasPoint b = line.arc.at(span->last.angle);
    const bool backwards = !runsForwards(b.x - a.x, b.y - a.y);
    const LineEnd& start = backwards ? span->last : span->first;
    const LineEnd& finish = backwards ? span->first : span->last;

    const long double shift = degrees.shift();
    LineDrawer<Line> drawer(canvas, line);
    drawer.vertex(start.angle, wholeAt(start.degrees - shift), false);
    const auto from = static_cast<int>(ceill(span->first.degrees - shift + wholeTolerance));
    const auto to = static_cast<int>(floorl(span->last.degrees - shift - wholeTolerance));
    if (from <= to) {
        const std::span<const Angle> inside = degrees.range(from, to);
        for (int k = 0; k <= to - from; ++k) {
            const int d = backwards ? to - k : from + k;
            drawer.vertex(inside[d - from], d, true);
        }
    }
    drawer.vertex(finish.angle, span->closed ? std::nullopt : wholeAt(finish.degrees - shift), false);
}

// The parallels from the top of the disk's label scale down, every spacing
// degrees, with their vertices and ticks at whole degrees of the grid's
// longitudes.
void drawParallels(Canvas& canvas, const SunProjection& sun, std::optional<long double> tick, int spacing,
                   const ShiftedDegrees& longitudes)
{
    const std::optional<ParallelTicks> ticks =
        tick ? std::optional<ParallelTicks>(std::in_place, sun, *tick, longitudes) : std::nullopt;
    for (int lat = 90 - spacing; lat > -90; lat -= spacing) {
        const Angle& a = wholeDegree(lat);
        drawLine(canvas, Parallel{sun.parallel(a), sun.parallelSpan(a), ticks ? &*ticks : nullptr}, longitudes);
    }
}

// The meridians from east to west, each at its longitude from the central
// meridian.
void drawMeridians(Canvas& canvas, const SunProjection& sun, std::optional<long double> tick,
                   const std::vector<long double>& lons)
{
    const ShiftedDegrees latitudes(0);
    for (const long double lon : lons) {
        const Angle a = angleOf(lon);
        drawLine(canvas, Meridian{sun.meridian(a), sun.meridianSpan(a), tick}, latitudes);
    }
}

// Latitudes beside the central meridian, west of it and south of their
// parallel: right of it and below in a direct view, as the main grid has
// them, and the mirror image of that in a projection, where the west side
// keeps the equator's 0 apart from the 10 rather than the longer -10. Where
// that corner is taken, a label goes north of its parallel.
void addLatitudeLabels(std::vector<DegreeLabel>& labels, int spacing)
{
    for (int lat = 90 - spacing; lat > -90; lat -= spacing)
        labels.push_back({lat, 0, lat, {1, -1}, {1, 1}});
}

// Longitudes beside the equator, south of it and on the side of their
// meridian towards the central one, as the main grid has them; where that
// corner is taken, on the meridian's other side. The central meridian's
// crossing carries the equator's label; meridians more than 80 degrees from
// it hug the limb, where they cross the equator at so small an angle that
// no corner between the two lies near the point, and go without.
constexpr long double lastLabelledLongitude = 80;

void addLongitudeLabels(std::vector<DegreeLabel>& labels, const std::vector<GridMeridian>& meridians, bool carrington)
{
    for (const GridMeridian& m : meridians) {
        const long double lon = m.fromCentralDeg;
        if ((!carrington && lon == 0) || fabsl(lon) > lastLabelledLongitude)
            continue;
        const long double inwards = lon < 0 ? 1.0L : -1.0L;
        labels.push_back({0, lon, m.label, {inwards, -1}, {-inwards, -1}});
    }
}

// A label's text: the degrees with a true minus sign.
std::string labelText(int degrees)
{
    const Decimal magnitude(std::abs(degrees));
    return (degrees < 0 ? std::string("\u2212") : std::string()) + std::string(magnitude.text());
}

// The degree labels, latitudes first, each where placeDegreeLabels puts it.
void drawDegreeLabels(Canvas& canvas, const SunProjection& sun, long double gap, long double em, const GridLines& lines,
                      const std::vector<GridMeridian>& meridians)
{
    std::vector<DegreeLabel> labels;
    addLatitudeLabels(labels, lines.spacingDeg);
    addLongitudeLabels(labels, meridians, lines.longitudes == Longitudes::Carrington);
    const std::vector<std::optional<CanvasPoint>> corners = placeDegreeLabels(sun, labels, gap, em);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        if (!corners[k])
            continue;
        const Pixel cell = rounded(*corners[k]);
        canvas.TextOut(cell.x, cell.y, labelText(labels[k].value));
    }
}

// The grid's lines with their ticks, and its degree labels. A grid of
// Carrington longitudes has its meridians and the whole degrees along its
// parallels at whole Carrington longitudes, and the central meridian
// besides.
void drawGrid(Canvas& canvas, const SunProjection& sun, const Metrics& m, long double labelEm,
              const DateGridOptions& options)
{
    const bool carrington = options.lines.longitudes == Longitudes::Carrington;
    const std::vector<GridMeridian> meridians = grid::meridians(options.lines, options.view.l0Deg);
    std::vector<long double> lons;
    if (carrington)
        lons.push_back(0);
    for (const GridMeridian& meridian : meridians)
        lons.push_back(meridian.fromCentralDeg);
    const long double l0 = options.view.l0Deg;
    const ShiftedDegrees longitudes(carrington ? floorl(l0) - l0 : 0);
    drawParallels(canvas, sun, m.tick, options.lines.spacingDeg, longitudes);
    drawMeridians(canvas, sun, m.tick, lons);
    drawDegreeLabels(canvas, sun, m.off, labelEm, options.lines, meridians);
}

// The light grid of a sheet to sketch in: every 10 degrees from the central
// meridian, one device pixel wide, without ticks or labels.
void drawLightGrid(Canvas& canvas, const SunProjection& sun)
{
    constexpr int spacing = 10;
    canvas.SetPenWidth(0);
    drawParallels(canvas, sun, std::nullopt, spacing, ShiftedDegrees(0));
    std::vector<long double> lons;
    for (const GridMeridian& meridian : grid::meridians({spacing, Longitudes::FromCentralMeridian}, 0))
        lons.push_back(meridian.fromCentralDeg);
    drawMeridians(canvas, sun, std::nullopt, lons);
}

// Thin lines along the axis, as long as the main grid's and centred on the
// limb, each drawn from the north end's side.
void drawAxisMarks(Canvas& canvas, const SunProjection& sun, long double off)
{
    const CanvasPoint c = sun.centre();
    const CanvasPoint north = sun.direction({0, 1});
    const long double r = sun.radius();
    for (const long double limb : {r, -r}) {
        const long double half = axisMarkOffsets * off;
        const Pixel from = rounded({c.x + (limb + half) * north.x, c.y + (limb + half) * north.y});
        const Pixel to = rounded({c.x + (limb - half) * north.x, c.y + (limb - half) * north.y});
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
    }
}

void drawText(Canvas& canvas, CanvasPoint at, std::string_view text)
{
    const Pixel p = rounded(at);
    canvas.TextOut(p.x, p.y, text);
}

void drawCompass(Canvas& canvas, const Surroundings& s, bool mirror)
{
    drawText(canvas, s.north, "N");
    drawText(canvas, mirror ? s.right : s.left, "E");
    drawText(canvas, s.south, "S");
    drawText(canvas, mirror ? s.left : s.right, "W");
}

void drawLegend(Canvas& canvas, const Surroundings& s, const DateGridOptions& options)
{
    const auto lines = legendLines(options);
    for (std::size_t k = 0; k < lines.size(); ++k)
        drawText(canvas, {s.legend.x, s.legend.y + k * s.legendLineStep}, lines[k]);
}

} // namespace

void drawDateGrid(Canvas& canvas, const DateGridOptions& options)
{
    const int savedSize = canvas.FontSize();
    const Metrics m = metricsOf(
        {.radius = options.radius, .resolution = options.resolution, .printScale = true, .lineFactor = options.lineFactor});
    const PenWidths pens = printPenWidths(options.resolution, options.lineFactor);
    const int r = options.radius;
    canvas.SetPenWidth(pens.main);
    canvas.Ellipse(m.left, m.top, m.left + 2 * r, m.top + 2 * r);

    const SunView& view = options.view;
    const SunProjection sun(view.b0Deg, view.pDeg, options.mirror, r,
                            {static_cast<long double>(r) + m.left, static_cast<long double>(r) + m.top});
    const long double labelEm = emPixels(savedSize, options.resolution);
    if (options.content == DateGridContent::Grid)
        drawGrid(canvas, sun, m, labelEm, options);
    else if (options.content == DateGridContent::LightGrid)
        drawLightGrid(canvas, sun);

    canvas.SetPenWidth(pens.thin);
    const Surroundings around = surroundings(r, m, labelEm, emPixels(3 * savedSize, options.resolution));
    if (options.content != DateGridContent::DiskOnly) {
        drawAxisMarks(canvas, sun, m.off);
        drawCompass(canvas, around, options.mirror);
    }
    canvas.SetFontSize(3 * savedSize);
    drawLegend(canvas, around, options);

    canvas.SetPenWidth(1);
    canvas.SetFontSize(savedSize);
}

// Lines, ticks, axis marks and degree labels stay within the reach below of
// the disk's box; the letters and the legend stand where `surroundings` puts
// them. A value is safe when it rounds into the 32-bit range.
bool dateGridFitsPixelRange(std::int64_t radius, std::int32_t resolution, int fontSize)
{
    const Metrics m = metricsOf({.resolution = resolution, .printScale = true});
    const long double r = radius;
    const long double labelEm = emPixels(fontSize, resolution);
    const TextBox label = textBox(3, labelEm);
    // How far beyond the disk's box the lines, ticks, axis marks and degree
    // labels reach at most: the axis marks 2 label offsets beyond the limb,
    // and a degree label's cell, which keeps an offset from both of its
    // lines, its width and height and an offset or so from its point (3
    // offsets cover both); a tick's half beyond its vertex; and 2 pixels for
    // the rounding of a point both ways.
    constexpr long double labelOffsets = 3;
    constexpr long double roundingPixels = 2;
    const long double reach =
        labelOffsets * std::llabs(m.off) + std::llabs(m.tick) + label.width + label.height + roundingPixels;
    const Surroundings s = surroundings(r, m, labelEm, emPixels(3 * fontSize, resolution));

    long double low = 0;
    long double high = 0;
    auto take = [&](long double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (const long double corner : {0.0L, 2 * r})
        for (const long double side : {-reach, reach}) {
            take(m.left + corner + side);
            take(m.top + corner + side);
        }
    for (const CanvasPoint p : {s.north, s.south, s.left, s.right, s.legend}) {
        take(p.x);
        take(p.y);
    }
    take(s.legend.y + (legendLineCount - 1) * s.legendLineStep);
    return low >= std::numeric_limits<std::int32_t>::min() + 1.0L
        && high <= std::numeric_limits<std::int32_t>::max() - 1.0L;
}

} // namespace grid
