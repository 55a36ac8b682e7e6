#include "sun_projection.h"

#include <array>
#include <math.h>
#include <numbers>

// A heliographic point (latitude phi, longitude lambda) seen from a latitude
// B0 above the solar equator lies in the sky plane at
//   x = cos phi sin lambda
//   y = sin phi cos B0 - cos phi cos lambda sin B0
// at the depth
//   z = sin phi sin B0 + cos phi cos lambda cos B0
// towards the observer. The plane is then turned by P so that celestial north
// is up: west = x cos P - y sin P, north = x sin P + y cos P. Everything is
// carried in extended precision and rounded to pixels only by the drawing.

namespace grid {

namespace {

constexpr long double degree = std::numbers::pi_v<long double> / 180;

// sin of 0 to 90 whole degrees; 0 and 90 are exact.
struct QuadrantSines {
    std::array<long double, 91> value;

    QuadrantSines()
    {
        for (int k = 0; k <= 90; ++k)
            value[k] = sinl(k * degree);
        value[0] = 0;
        value[90] = 1;
    }
};

// Every whole degree from one quadrant's sines, so that the values have the
// same magnitude in every quadrant and cos 90 is 0.
struct WholeDegrees {
    std::array<Angle, 361> value;

    WholeDegrees()
    {
        const QuadrantSines q;
        for (int d = -180; d <= 180; ++d) {
            const int turn = (d + 360) % 360;
            const long double s = q.value[turn % 90];
            const long double c = q.value[90 - turn % 90];
            const Angle quadrants[] = {{s, c}, {c, -s}, {-s, -c}, {-c, s}};
            value[d + 180] = quadrants[turn / 90];
        }
    }
};

long double degreesOf(const Angle& a) { return atan2l(a.sin, a.cos) / degree; }

} // namespace

const Angle& wholeDegree(int degrees)
{
    static const WholeDegrees table;
    return table.value[degrees + 180];
}

SunProjection::SunProjection(double b0Deg, double pDeg, bool mirror, long double radius, CanvasPoint centre)
    : sinB_(sinl(b0Deg * degree))
    , cosB_(cosl(b0Deg * degree))
    , radius_(radius)
    , centre_(centre)
{
    const long double sinP = sinl(pDeg * degree);
    const long double cosP = cosl(pDeg * degree);
    const long double toRight = mirror ? -1 : 1; // where west goes on the canvas
    xx_ = toRight * cosP;
    xy_ = -toRight * sinP;
    yx_ = -sinP;
    yy_ = -cosP;
}

SkyPoint SunProjection::sky(const Angle& lat, const Angle& lon) const
{
    return {lat.cos * lon.sin, lat.sin * cosB_ - lat.cos * lon.cos * sinB_};
}

long double SunProjection::depth(const Angle& lat, const Angle& lon) const
{
    return lat.sin * sinB_ + lat.cos * lon.cos * cosB_;
}

CanvasPoint SunProjection::place(const SkyPoint& p) const
{
    return {centre_.x + radius_ * (xx_ * p.x + xy_ * p.y), centre_.y + radius_ * (yx_ * p.x + yy_ * p.y)};
}

CanvasPoint SunProjection::direction(const SkyPoint& d) const
{
    const long double x = xx_ * d.x + xy_ * d.y;
    const long double y = yx_ * d.x + yy_ * d.y;
    const long double length = hypotl(x, y);
    return {x / length, y / length};
}

// Where a line runs along the line of sight its image stops and turns back,
// and its derivative vanishes; the image's direction there is that of the
// second derivative, which never vanishes at the same point.
SkyPoint SunProjection::parallelTangent(const Angle& lat, const Angle& lon) const
{
    const SkyPoint d{lat.cos * lon.cos, lat.cos * lon.sin * sinB_};
    if (d.x != 0 || d.y != 0)
        return d;
    return {-lat.cos * lon.sin, lat.cos * lon.cos * sinB_};
}

SkyPoint SunProjection::meridianTangent(const Angle& lat, const Angle& lon) const
{
    const SkyPoint d{-lat.sin * lon.sin, lat.cos * cosB_ + lat.sin * lon.cos * sinB_};
    if (d.x != 0 || d.y != 0)
        return d;
    return {-lat.cos * lon.sin, -lat.sin * cosB_ + lat.cos * lon.cos * sinB_};
}

// Along a parallel the depth is rise + front cos(lon): the parallel is seen
// all round when even its far point is not hidden, not at all when even its
// near point is, and otherwise from -acos(c) to acos(c) with
// c = -rise / front, where it meets the limb.
std::optional<Span> SunProjection::parallelSpan(const Angle& lat) const
{
    const long double rise = lat.sin * sinB_;
    const long double front = lat.cos * cosB_;
    if (rise >= front)
        return Span{{-180, wholeDegree(-180)}, {180, wholeDegree(180)}, true};
    if (rise + front < 0)
        return std::nullopt;
    const long double c = -rise / front;
    const long double s = sqrtl(1 - c * c);
    const long double limb = acosl(c) / degree;
    return Span{{-limb, {-s, c}}, {limb, {s, c}}, false};
}

// Along a meridian the depth is a sin(lat) + b cos(lat) = rho cos(lat - alpha)
// with tan alpha = a / b, visible within 90 degrees of alpha. B0 above zero
// shows the north pole and hides the south end beyond lat = alpha - 90, below
// zero the other way round; at B0 = 0 both poles lie on the limb. A meridian
// on the limb itself (rho = 0) is seen whole.
Span SunProjection::meridianSpan(const Angle& lon) const
{
    const long double a = sinB_;
    const long double b = lon.cos * cosB_;
    const long double rho = hypotl(a, b);
    const Angle south = a > 0 ? Angle{-b / rho, a / rho} : Angle{-1, 0};
    const Angle north = a < 0 ? Angle{b / rho, -a / rho} : Angle{1, 0};
    return {{degreesOf(south), south}, {degreesOf(north), north}, false};
}

} // namespace grid
