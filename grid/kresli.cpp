#include "kresli.h"

#include "decimal.h"
#include "kresli_layout.h"
#include "pixel_mapping.h"

#include <array>
#include <charconv>
#include <math.h>
#include <string_view>

// The picture is an orthographic view of the Sun tilted by B towards the
// viewer. A point of the grid is first placed at (X, Y) relative to the disk
// centre, X growing to the left and Y downwards, and then mapped to a pixel by
// a polar round trip with a tiny turn. Every step is carried in extended
// precision (the l-suffixed functions of <math.h> take and give long double
// whatever the argument) and every value the drawing keeps is stored as a
// double in the order written below: the rounded pixels depend on it, so none
// of these expressions may be rearranged. What is hoisted out of the loops is computed
// exactly as it would be inside them. The round trip is skipped wherever a
// cheaper computation is sure to give the same pixel (see Mapping in
// pixel_mapping.h).

namespace grid {

namespace {

constexpr long double degree = 0.0174533L;               // the drawing's degree in radians
constexpr long double tenDegrees = 0.174533L;
constexpr long double fullTurn = 6.283185L;
constexpr long double parallelEpsilon = 1e-7L;           // keeps X of a parallel off zero
constexpr long double meridianEpsilon = 1e-6L;           // keeps X of a meridian off zero

constexpr int parallelFirst = -90;                       // degrees of longitude along a parallel
constexpr int parallelPoints = 180;                      // -90 to 89: the last point is 89
constexpr int meridianFirst = -60;                       // degrees of latitude along a meridian
constexpr int meridianPoints = 121;                      // -60 to 60

// sin and cos of j degrees for the points of a parallel, j = -90..89.
struct ParallelAngles {
    std::array<long double, parallelPoints> sin;
    std::array<long double, parallelPoints> cos;

    ParallelAngles()
    {
        for (int k = 0; k < parallelPoints; ++k) {
            const int j = parallelFirst + k;
            sin[k] = sinl(j * degree);
            cos[k] = cosl(j * degree);
        }
    }
};

// sin and cos of the latitude phi = j degrees, stored as a double, for the
// points of a meridian, j = -60..60.
struct MeridianAngles {
    std::array<long double, meridianPoints> sin;
    std::array<long double, meridianPoints> cos;

    MeridianAngles()
    {
        for (int k = 0; k < meridianPoints; ++k) {
            const double phi = (meridianFirst + k) * degree;
            sin[k] = sinl(phi);
            cos[k] = cosl(phi);
        }
    }
};

const ParallelAngles& parallelAngles()
{
    static const ParallelAngles angles;
    return angles;
}

const MeridianAngles& meridianAngles()
{
    static const MeridianAngles angles;
    return angles;
}

// The meridians' factors that depend on the latitude, the radius and B but not
// on the longitude: cos phi * r, (cos phi * r) * sB and (sin phi * r) * cB.
struct MeridianRows {
    std::array<long double, meridianPoints> cosR;
    std::array<long double, meridianPoints> cosRsB;
    std::array<long double, meridianPoints> sinRcB;

    MeridianRows(int r, double sB, double cB)
    {
        const MeridianAngles& a = meridianAngles();
        for (int k = 0; k < meridianPoints; ++k) {
            cosR[k] = a.cos[k] * r;
            cosRsB[k] = cosR[k] * sB;
            sinRcB[k] = a.sin[k] * r * cB;
        }
    }
};

// A polyline drawn as separate segments, each from the previous point.
class Polyline {
public:
    void to(Canvas& canvas, Pixel p, bool first)
    {
        if (first)
            prev_ = p;
        canvas.MoveTo(prev_.x, prev_.y);
        canvas.LineTo(p.x, p.y);
        prev_ = p;
    }

private:
    Pixel prev_{};
};

void drawParallels(Canvas& canvas, const Mapping& map, double sB, double cB)
{
    const ParallelAngles& a = parallelAngles();
    const int r = map.r;
    for (int i = -5; i <= 5; ++i) {
        const double sa = sinl(i * tenDegrees);
        const double ca = cosl(i * tenDegrees);
        const long double R = r;
        const long double rca = R * ca;
        const long double rcasB = rca * sB;
        const long double rsacB = R * sa * cB;
        Polyline line;
        for (int k = 0; k < parallelPoints; ++k) {
            const int j = parallelFirst + k;
            const double X = a.sin[k] * rca + parallelEpsilon;
            const double Y = rsacB - a.cos[k] * rcasB;
            const Pixel p = map.map<Rounding::nearest>(X, Y);
            if (j == 0)
                canvas.TextOut(p.x + map.m.off, p.y + map.m.off, Decimal(-10 * i).text());
            line.to(canvas, p, j == parallelFirst);
            canvas.MoveTo(p.x, p.y - map.m.tick);
            canvas.LineTo(p.x, p.y + map.m.tick);
        }
    }
}

// sin and cos of the meridian's longitude L, measured back from a full turn.
struct Longitude {
    long double sin;
    long double cos;

    explicit Longitude(double L)
        : sin(sinl(fullTurn - degree * L))
        , cos(cosl(fullTurn - degree * L))
    {
    }
};

Pixel meridianPoint(const Mapping& map, const MeridianRows& rows, const Longitude& lon, int k)
{
    const double X = lon.sin * rows.cosR[k] + meridianEpsilon;
    const double Y = rows.sinRcB[k] - lon.cos * rows.cosRsB[k];
    return map.map<Rounding::towardZero>(X, Y);
}

void drawMeridians(Canvas& canvas, const Mapping& map, const MeridianRows& rows)
{
    const int off = map.m.off;
    const int tick = map.m.tick;
    for (int i = -8; i <= 8; ++i) {
        const Longitude lon(10 * i);
        Polyline line;
        for (int k = 0; k < meridianPoints; ++k) {
            const int j = meridianFirst + k;
            const Pixel p = meridianPoint(map, rows, lon, k);
            // Labels stand right of the point west of the central meridian and
            // left of it to the east; the central meridian has none.
            if (j == 0 && i < 0)
                canvas.TextOut(p.x + off, p.y + off, Decimal(10 * i).text());
            if (j == 0 && i > 0)
                canvas.TextOut(p.x - eastLabelOffsets * off, p.y + off, Decimal(10 * i).text());
            line.to(canvas, p, j == meridianFirst);
            if (j != meridianFirst && j != -meridianFirst) {
                canvas.MoveTo(p.x - tick, p.y);
                canvas.LineTo(p.x + tick, p.y);
            }
        }
    }
}

void drawHalfStepMeridians(Canvas& canvas, const Mapping& map, const MeridianRows& rows)
{
    for (int i = -8; i <= 9; ++i) {
        const Longitude lon(10 * i - 5);
        Polyline line;
        for (int k = 0; k < meridianPoints; ++k)
            line.to(canvas, meridianPoint(map, rows, lon, k), k == 0);
    }
}

void drawAxisMarks(Canvas& canvas, const Mapping& map)
{
    const int x = map.r + map.m.left;
    const int top = map.m.top;
    const int bottom = top + 2 * map.r;
    const int half = axisMarkOffsets * map.m.off;
    canvas.MoveTo(x, top - half);
    canvas.LineTo(x, top + half);
    canvas.MoveTo(x, bottom - half);
    canvas.LineTo(x, bottom + half);
}

void drawLegend(Canvas& canvas, const Mapping& map, int bIndex, int labelSize)
{
    constexpr std::string_view prefix = "B =";
    constexpr std::string_view degreeSign = "\u00B0";
    std::array<char, prefix.size() + 11 + degreeSign.size()> text{};
    char* end = prefix.copy(text.data(), prefix.size()) + text.data();
    end = std::to_chars(end, text.data() + text.size(), bIndex).ptr;
    end += degreeSign.copy(end, degreeSign.size());
    canvas.SetFontSize(3 * labelSize);
    // The legend's x is the radius alone, without the left margin.
    canvas.TextOut(map.r, map.m.top + legendTicksBelowTop * map.m.tick,
                   {text.data(), static_cast<std::size_t>(end - text.data())});
}

} // namespace

void kresli(Canvas& canvas, DrawingState& state, int bIndex, int lineIndex)
{
    state.lineFactor = lineIndex + 1;
    const int savedSize = canvas.FontSize();
    const Mapping map{state.radius, metricsOf(state)};
    const PenWidths pens = printPenWidths(state.resolution, state.lineFactor);
    if (state.printScale)
        canvas.SetPenWidth(pens.main);

    // A hair above the whole degree keeps the tilt off exact zeros.
    const double B = bIndex + 1e-5L;
    const double sB = sinl((-B * pi) / 180);
    const double cB = cosl((-B * pi) / 180);

    const int r = map.r;
    canvas.Ellipse(map.m.left, map.m.top, map.m.left + 2 * r, map.m.top + 2 * r);
    drawParallels(canvas, map, sB, cB);
    const MeridianRows rows(r, sB, cB);
    drawMeridians(canvas, map, rows);
    if (state.printScale)
        canvas.SetPenWidth(pens.thin);
    drawHalfStepMeridians(canvas, map, rows);
    drawAxisMarks(canvas, map);
    drawLegend(canvas, map, bIndex, savedSize);

    canvas.SetPenWidth(1);
    canvas.SetFontSize(savedSize);
}

} // namespace grid
