#include "sun_reference.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace gridtest {

// The heliographic frame has x towards the observer's meridian on the solar
// equator, y towards the west limb (positive longitude) and z along the
// Sun's axis. Turning it by -B0 about y brings the disk centre, at latitude
// B0, onto x; turning it then by -P about x, the line of sight, moves the
// axis P degrees from north towards east.
SunReference::SunReference(double b0Deg, double pDeg, bool mirror, double radius, double cx, double cy)
    : mirror_(mirror ? -1 : 1)
    , radius_(radius)
    , cx_(cx)
    , cy_(cy)
{
    eraIr(rm_);
    eraRy(-b0Deg * ERFA_DD2R, rm_);
    eraRx(-pDeg * ERFA_DD2R, rm_);
}

void SunReference::sky(double latDeg, double lonDeg, double out[3]) const
{
    double v[3];
    eraS2c(lonDeg * ERFA_DD2R, latDeg * ERFA_DD2R, v);
    double rm[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rm[i][j] = rm_[i][j];
    eraRxp(rm, v, out);
}

Exact SunReference::canvas(double latDeg, double lonDeg) const
{
    double s[3];
    sky(latDeg, lonDeg, s);
    return {cx_ + mirror_ * radius_ * s[1], cy_ - radius_ * s[2]};
}

double SunReference::depth(double latDeg, double lonDeg) const
{
    double s[3];
    sky(latDeg, lonDeg, s);
    return s[0];
}

Exact SunReference::axisNorth() const
{
    double s[3];
    sky(90, 0, s);
    const double length = std::hypot(s[1], s[2]);
    return {mirror_ * s[1] / length, -s[2] / length};
}

namespace {

constexpr double wholeTolerance = 1e-9; // degrees: a limb point this near a whole degree is that degree
constexpr double directionStep = 1e-3;  // degrees, for a line's direction by a difference

using Along = std::function<Exact(double)>;
using Depth = std::function<double(double)>;

// The limb between a visible and a hidden angle, by bisection of the depth.
double limbBetween(const Depth& depth, double visible, double hidden)
{
    for (int i = 0; i < 100; ++i) {
        const double mid = (visible + hidden) / 2;
        (depth(mid) >= 0 ? visible : hidden) = mid;
    }
    return visible;
}

bool nearWhole(double degrees) { return std::fabs(degrees - std::round(degrees)) <= wholeTolerance; }

// The image's direction at an angle, by a difference towards the inside of
// the visible span (the image of a line stops where it meets the limb head
// on, and only the inner side shows which way it ran).
Exact directionAt(const Along& along, double degrees, double start)
{
    const Exact a = degrees - directionStep >= start ? along(degrees - directionStep) : along(degrees);
    const Exact b = degrees - directionStep >= start ? along(degrees) : along(degrees + directionStep);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return {(b.x - a.x) / length, (b.y - a.y) / length};
}

// A line sampled at every whole degree from lo to hi. Its visible degrees
// must be one run; its ends are the limb where the run stops short of lo or
// hi. A run over the whole of a closed line ends where it began.
ExpectedLine buildLine(std::string name, const Along& along, const Depth& depth, int lo, int hi, bool closable,
                       const std::function<bool(int)>& ticked)
{
    ExpectedLine line{std::move(name), {}};
    int first = hi + 1;
    int last = lo - 1;
    for (int k = lo; k <= hi; ++k)
        if (depth(k) >= 0) {
            first = std::min(first, k);
            last = std::max(last, k);
        }
    if (first > last)
        return line;
    for (int k = first; k <= last; ++k)
        if (depth(k) < 0)
            throw std::logic_error(line.name + ": the visible part is not one piece");

    const bool startsOnLimb = first > lo;
    const bool endsOnLimb = last < hi;
    const bool closed = closable && !startsOnLimb && !endsOnLimb;
    const double start = startsOnLimb ? limbBetween(depth, first, first - 1) : lo;
    const double end = endsOnLimb ? limbBetween(depth, last, last + 1) : hi;

    auto add = [&](double degrees, bool onLimb, bool tickable) {
        const bool tick = tickable && nearWhole(degrees) && ticked(static_cast<int>(std::round(degrees)));
        line.vertices.push_back({degrees, along(degrees), onLimb, tick, directionAt(along, degrees, start)});
    };
    add(start, startsOnLimb, true);
    for (int k = lo; k <= hi; ++k)
        if (k > start + wholeTolerance && k < end - wholeTolerance)
            add(k, false, true);
    add(end, endsOnLimb, !closed);
    return line;
}

} // namespace

std::vector<ExpectedMeridian> expectedMeridians(const LineChoice& choice)
{
    std::vector<ExpectedMeridian> meridians;
    if (!choice.carrington) {
        for (int lon = -90; lon <= 90; lon += choice.spacing)
            meridians.push_back({static_cast<double>(lon), lon});
        return meridians;
    }
    for (int carrington = 0; carrington < 360; carrington += choice.spacing) {
        const double lon = std::remainder(carrington - choice.l0, 360.0);
        if (std::fabs(lon) <= 90)
            meridians.push_back({lon, carrington});
    }
    std::sort(meridians.begin(), meridians.end(),
              [](const ExpectedMeridian& a, const ExpectedMeridian& b) { return a.lon < b.lon; });
    return meridians;
}

std::vector<ExpectedLine> expectedLines(const SunReference& sun, const LineChoice& choice)
{
    std::vector<ExpectedLine> lines;
    // Along a Carrington grid's parallels the degrees are Carrington
    // longitudes less a whole number: whole where the drawing has its
    // vertices and ticks.
    const double shift = choice.carrington ? std::floor(choice.l0) - choice.l0 : 0.0;
    for (int lat = 90 - choice.spacing; lat > -90; lat -= choice.spacing) {
        ExpectedLine line = buildLine(
            "parallel " + std::to_string(lat), [&](double lon) { return sun.canvas(lat, lon + shift); },
            [&](double lon) { return sun.depth(lat, lon + shift); }, -180, 180, true,
            [&](int) { return choice.ticks; });
        if (!line.vertices.empty())
            lines.push_back(std::move(line));
    }
    std::vector<ExpectedMeridian> meridians = expectedMeridians(choice);
    if (choice.carrington)
        meridians.insert(meridians.begin(), {0.0, 0});
    for (const ExpectedMeridian& m : meridians) {
        const double lon = m.lon;
        lines.push_back(buildLine(
            "meridian " + std::to_string(m.label) + (choice.carrington && lon == 0 ? " (central)" : ""),
            [&](double lat) { return sun.canvas(lat, lon); }, [&](double lat) { return sun.depth(lat, lon); }, -90,
            90, false, [&](int lat) { return choice.ticks && std::abs(lat) <= 80; }));
    }
    return lines;
}

} // namespace gridtest
