#include "sun_projection.h"

#include <array>
#include <math.h>
#include <numbers>

// A heliographic point (latitude phi, longitude lambda) seen from a latitude
// B0 above the solar equator lies in the sky plane, in solar radii, at
//   x = cos phi sin lambda
//   y = sin phi cos B0 - cos phi cos lambda sin B0
// at the depth
//   z = sin phi sin B0 + cos phi cos lambda cos B0
// towards the observer. The plane is then turned by P so that celestial north
// is up: west = x cos P - y sin P, north = x sin P + y cos P. For a fixed
// latitude or longitude x and y are sums of a constant and multiples of the
// sine and cosine of the other angle, so each line's image is an arc of an
// ellipse. The arithmetic is carried in extended precision; what is kept
// (sines, cosines, the arcs' vectors) is stored as doubles, and only the
// drawing rounds to pixels.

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
            const int inTurn = (d + 360) % 360;
            const auto s = static_cast<double>(q.value[inTurn % 90]);
            const auto c = static_cast<double>(q.value[90 - inTurn % 90]);
            const Angle quadrants[] = {{s, c}, {c, -s}, {-s, -c}, {-c, s}};
            value[d + 180] = quadrants[inTurn / 90];
        }
    }
};

long double degreesOf(const Angle& a) { return atan2l(a.sin, a.cos) / degree; }

Angle angle(long double sin, long double cos) { return {static_cast<double>(sin), static_cast<double>(cos)}; }

const WholeDegrees& table()
{
    static const WholeDegrees degrees;
    return degrees;
}

} // namespace

const Angle& wholeDegree(int degrees) { return table().value[degrees + 180]; }

std::span<const Angle> wholeDegrees(int first, int last)
{
    return std::span(table().value).subspan(first + 180, last - first + 1);
}

Angle angleOf(long double degrees)
{
    const long double whole = roundl(degrees);
    if (whole == degrees && fabsl(whole) <= 180)
        return wholeDegree(static_cast<int>(whole));
    return angle(sinl(degrees * degree), cosl(degrees * degree));
}

ShiftedDegrees::ShiftedDegrees(long double shift)
    : shift_(shift)
{
    if (shift == 0)
        return;
    shifted_.reserve(361);
    for (int k = -180; k <= 180; ++k)
        shifted_.push_back(angle(sinl((k + shift) * degree), cosl((k + shift) * degree)));
}

const Angle& ShiftedDegrees::at(int k) const { return shifted_.empty() ? wholeDegree(k) : shifted_[k + 180]; }

std::span<const Angle> ShiftedDegrees::range(int first, int last) const
{
    if (shifted_.empty())
        return wholeDegrees(first, last);
    return std::span(shifted_).subspan(first + 180, last - first + 1);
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
    turn_ = {toRight * cosP, -toRight * sinP, -sinP, -cosP};
}

// The parallel at lat: (0, sin lat cos B0) + sin lon (cos lat, 0)
// + cos lon (0, -cos lat sin B0).
Arc SunProjection::parallel(const Angle& lat) const
{
    const CanvasPoint middle = turn_({0, lat.sin * cosB_});
    return {{centre_.x + radius_ * middle.x, centre_.y + radius_ * middle.y},
            {lat.cos, 0},
            {0, -lat.cos * sinB_},
            turn_,
            radius_};
}

// The meridian at lon: sin lat (0, cos B0) + cos lat (sin lon, -cos lon sin B0).
Arc SunProjection::meridian(const Angle& lon) const
{
    return {centre_, {0, cosB_}, {lon.sin, -lon.cos * sinB_}, turn_, radius_};
}

long double SunProjection::depth(const Angle& lat, const Angle& lon) const
{
    return lat.sin * sinB_ + lat.cos * lon.cos * cosB_;
}

CanvasPoint SunProjection::direction(const SkyPoint& d) const
{
    const CanvasPoint t = turn_(d);
    const long double length = sqrtl(t.x * t.x + t.y * t.y);
    return {t.x / length, t.y / length};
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
    const auto s = static_cast<double>(sqrtl(1 - c * c));
    const long double limb = acosl(c) / degree;
    return Span{{-limb, {-s, static_cast<double>(c)}}, {limb, {s, static_cast<double>(c)}}, false};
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
    const Angle south = a > 0 ? angle(-b / rho, a / rho) : Angle{-1, 0};
    const Angle north = a < 0 ? angle(b / rho, -a / rho) : Angle{1, 0};
    return {{degreesOf(south), south}, {degreesOf(north), north}, false};
}

} // namespace grid
