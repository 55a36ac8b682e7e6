#include "kresli.h"

#include "rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <math.h>
#include <numbers>
#include <string_view>

// The picture is an orthographic view of the Sun tilted by B towards the
// viewer. A point of the grid is first placed at (X, Y) relative to the disk
// centre, X growing to the left and Y downwards, and then mapped to a pixel by
// a polar round trip with a tiny turn. Every step is carried in extended
// precision (the l-suffixed functions of <math.h> take and give long double
// whatever the argument) and every value the drawing keeps is stored as a double in the
// order written below: the rounded pixels depend on it, so none of these
// expressions may be rearranged. What is hoisted out of the loops is computed
// exactly as it would be inside them. The round trip is skipped wherever a
// cheaper computation is sure to give the same pixel (see Mapping).

namespace grid {

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;
constexpr long double degree = 0.0174533L;               // the drawing's degree in radians
constexpr long double tenDegrees = 0.174533L;
constexpr long double fullTurn = 6.283185L;
constexpr long double nudge = 8.726646259971648e-7L;     // 0.00005 degree, turned off every point
constexpr long double parallelEpsilon = 1e-7L;           // keeps X of a parallel off zero
constexpr long double meridianEpsilon = 1e-6L;           // keeps X of a meridian off zero

constexpr int parallelFirst = -90;                       // degrees of longitude along a parallel
constexpr int parallelPoints = 180;                      // -90 to 89: the last point is 89
constexpr int meridianFirst = -60;                       // degrees of latitude along a meridian
constexpr int meridianPoints = 121;                      // -60 to 60

struct Pixel {
    int x;
    int y;
};

enum class Rounding {
    nearest,    // Round: to the nearest integer, ties to even
    towardZero, // Trunc
};

template <Rounding R>
long long roundPixel(long double v)
{
    if constexpr (R == Rounding::nearest)
        return Round(v);
    else
        return Trunc(v);
}

// cos and sin of the nudge, for the shortcut below.
struct NudgeTurn {
    double cos = static_cast<double>(cosl(nudge));
    double sin = static_cast<double>(sinl(nudge));
};

const NudgeTurn& nudgeTurn()
{
    static const NudgeTurn turn;
    return turn;
}

// The disk centre and the rounding of the pixel mapping.
//
// The polar round trip places the pixel at the point (X, Y) turned by the
// nudge and mirrored in x: cos(theta + pi) * rho = -(X cos n + Y sin n) and
// sin(theta) * rho = Y cos n - X sin n, n being the nudge. Only the rounded
// pixel is kept, so the turn is first made directly in double precision, and
// the round trip (an arctangent, a square root, a sine and a cosine per point)
// is made only when that value lies too close to where the rounding changes
// to be sure which way the round trip would go.
//
// How far apart the two values can be: the round trip's angle is stored as a
// double three times (atanl, + pi, - nudge), each time within half a double
// ulp of an angle below 3 pi / 2, which is 2^-51 radians; its other steps are
// within a few extended ulps. That puts it within 1.4e-15 * rho of the exact
// turn, and rho is at most |X| + |Y|. The direct turn is within about
// 5e-16 * (|X| + |Y|). Together that is some 450 times less than the margin
// (|X| + |Y| + 1) * 2^-40: a value farther than the margin from every rounding
// boundary rounds the same either way. Any other value (near a boundary, X
// zero, not finite, too large) goes the whole way round. A coordinate lands
// that close to a boundary with a chance of twice the margin, so at a radius
// of a few thousand pixels about one point in 10^8 does.
struct Mapping {
    int r;
    Metrics m;

    template <Rounding R>
    Pixel map(double X, double Y) const
    {
        const NudgeTurn& n = nudgeTurn();
        const double x = -(X * n.cos + Y * n.sin);
        const double y = Y * n.cos - X * n.sin;
        const double margin = (std::fabs(X) + std::fabs(Y) + 1) * 0x1p-40;
        long long px;
        long long py;
        if (X != 0 && rounds<R>(x, margin, px) && rounds<R>(y, margin, py))
            return {static_cast<int>(px + r + m.left), static_cast<int>(py + r + m.top)};
        return roundTrip<R>(X, Y);
    }

    // The polar round trip itself, as the drawing defines its pixels.
    template <Rounding R>
    Pixel roundTrip(double X, double Y) const
    {
        double theta = atanl(static_cast<long double>(Y) / X);
        if (X < 0)
            theta = theta + pi;
        theta = theta - nudge;
        const long double rho = sqrtl(static_cast<long double>(X) * X + static_cast<long double>(Y) * Y);
        return {static_cast<int>(roundPixel<R>(cosl(theta + pi) * rho) + r + m.left),
                static_cast<int>(roundPixel<R>(sinl(theta) * rho) + r + m.top)};
    }

private:
    // Rounds v when every value within the margin of it rounds the same way;
    // false otherwise, or when v is not finite or too large to tell.
    template <Rounding R>
    static bool rounds(double v, double margin, long long& out)
    {
        if (!(std::fabs(v) < 0x1p50))
            return false;
        double whole;
        double clearance;
        if constexpr (R == Rounding::nearest) {
            whole = std::nearbyint(v);
            clearance = 0.5 - std::fabs(v - whole);
        } else {
            whole = std::trunc(v);
            const double fraction = std::fabs(v - whole);
            clearance = std::min(fraction, 1 - fraction);
        }
        if (!(clearance > margin))
            return false;
        out = static_cast<long long>(whole);
        return true;
    }
};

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

// The decimal text of a signed integer, in a buffer that needs no allocation.
class Decimal {
public:
    explicit Decimal(int value) { end_ = std::to_chars(buf_.data(), buf_.data() + buf_.size(), value).ptr; }
    std::string_view text() const { return {buf_.data(), static_cast<std::size_t>(end_ - buf_.data())}; }

private:
    std::array<char, 12> buf_{};
    char* end_;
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
                canvas.TextOut(p.x - 3 * off, p.y + off, Decimal(10 * i).text());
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
    const int half = 2 * map.m.off;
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
    canvas.TextOut(map.r, map.m.top + 10 * map.m.tick,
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
