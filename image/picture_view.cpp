#include "picture_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The Sun is a unit sphere here, in axes of its own: x towards solar west
// (the direction in which longitudes from the central meridian grow at the
// disk's centre), y towards the projected north end of its axis, z towards
// the observer, who stands at (0, 0, distance). A point of the sphere is seen
// along the line from the observer; the picture shows the tangent of its
// angle from the disk's centre, scaled so that the limb, where
// tan = 1 / sqrt(distance^2 - 1), lies at one disk radius.

namespace image {

namespace {

constexpr double degree = std::numbers::pi / 180.0;
// How far a point may stray past the limb through rounding and still count
// as on it: a thousandth of a pixel on a disk of 10^5 pixels.
constexpr double limbTolerance = 1e-8;

struct SpherePoint {
    double x;
    double y;
    double z;
};

double normalized360(double degrees)
{
    const double a = std::fmod(degrees, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

SpherePoint onSphere(const Heliographic& p, double b0Deg)
{
    const double sinLat = std::sin(p.latDeg * degree), cosLat = std::cos(p.latDeg * degree);
    const double sinLon = std::sin(p.lonDeg * degree), cosLon = std::cos(p.lonDeg * degree);
    const double sinB = std::sin(b0Deg * degree), cosB = std::cos(b0Deg * degree);
    return {cosLat * sinLon, sinLat * cosB - cosLat * cosLon * sinB, sinLat * sinB + cosLat * cosLon * cosB};
}

// Both angles from atan2, which keeps its precision near the poles, where an
// arcsine of a sine rounded to 1 would lose half the digits.
Heliographic heliographicOf(const SpherePoint& s, double b0Deg)
{
    const double sinB = std::sin(b0Deg * degree), cosB = std::cos(b0Deg * degree);
    const double sinLat = s.y * cosB + s.z * sinB;
    const double towardsObserver = s.z * cosB - s.y * sinB; // cos(lat) cos(lon)
    return {std::atan2(sinLat, std::hypot(s.x, towardsObserver)) / degree, std::atan2(s.x, towardsObserver) / degree};
}

// The picture's axes in the Sun's: the unit vectors of solar west and of the
// projected north pole, in picture coordinates.
struct SunAxes {
    PicturePoint west;
    PicturePoint north;
};

SunAxes sunAxes(const PictureView& view)
{
    return {unitTowards(skyDirectionDeg(view, view.pDeg - 90.0)), unitTowards(axisDirectionDeg(view))};
}

// tan of the limb's angular radius times sqrt(distance^2 - 1) is 1: the scale
// from tangents to disk radii.
double limbScale(const PictureView& view) { return std::sqrt(view.distance * view.distance - 1.0); }

} // namespace

PictureView viewAlongAxis(const Disk& disk, double b0Deg, double pDeg, double axisDeg, bool mirrored,
                          double distance)
{
    const double north = mirrored ? axisDeg + pDeg : axisDeg - pDeg;
    return {disk, b0Deg, pDeg, normalized360(north), mirrored, distance};
}

double skyDirectionDeg(const PictureView& view, double positionAngleDeg)
{
    return normalized360(view.mirrored ? view.northDeg - positionAngleDeg : view.northDeg + positionAngleDeg);
}

double axisDirectionDeg(const PictureView& view) { return skyDirectionDeg(view, view.pDeg); }

PicturePoint unitTowards(double directionDeg)
{
    return {-std::sin(directionDeg * degree), -std::cos(directionDeg * degree)};
}

PicturePoint faceOnPoint(const PictureView& view, const PicturePoint& point)
{
    return view.correction ? view.correction->toFaceOn(point) : point;
}

PicturePoint picturePoint(const PictureView& view, const PicturePoint& faceOn)
{
    return view.correction ? view.correction->toPicture(faceOn) : faceOn;
}

// The direction from the disk's centre seen face on to a point a hundredth
// of a radius along the direction, in the picture: the map's derivative
// there to 1e-4 of a degree.
double pictureDirectionDeg(const PictureView& view, double faceOnDirectionDeg)
{
    if (!view.correction)
        return faceOnDirectionDeg;
    const PicturePoint u = unitTowards(faceOnDirectionDeg);
    const double step = 1e-2 * view.disk.radius;
    const PicturePoint from = picturePoint(view, {view.disk.cx - step * u.x, view.disk.cy - step * u.y});
    const PicturePoint to = picturePoint(view, {view.disk.cx + step * u.x, view.disk.cy + step * u.y});
    return normalized360(std::atan2(-(to.x - from.x), -(to.y - from.y)) / degree);
}

double turnBringingUp(const PictureView& view, double faceOnDirectionDeg)
{
    const double turn = -std::remainder(pictureDirectionDeg(view, faceOnDirectionDeg), 360.0);
    return turn == -180.0 ? 180.0 : turn;
}

std::optional<PicturePoint> pictureOf(const PictureView& view, const Heliographic& point)
{
    const SpherePoint s = onSphere(point, view.b0Deg);
    // Seen where the line of sight meets the surface from outside: z at
    // least 1/distance, the limb itself included.
    if (s.z * view.distance < 1.0 - limbTolerance)
        return std::nullopt;
    const double scale = limbScale(view) / (view.distance - s.z);
    const double u = s.x * scale;
    const double v = s.y * scale;
    const SunAxes axes = sunAxes(view);
    const double r = view.disk.radius;
    return picturePoint(view, {view.disk.cx + r * (u * axes.west.x + v * axes.north.x),
                               view.disk.cy + r * (u * axes.west.y + v * axes.north.y)});
}

std::optional<Heliographic> heliographicAt(const PictureView& view, const PicturePoint& point)
{
    const PicturePoint faceOn = faceOnPoint(view, point);
    const double dx = (faceOn.x - view.disk.cx) / view.disk.radius;
    const double dy = (faceOn.y - view.disk.cy) / view.disk.radius;
    const SunAxes axes = sunAxes(view);
    const double u = dx * axes.west.x + dy * axes.west.y;
    const double v = dx * axes.north.x + dy * axes.north.y;
    const double rho2 = u * u + v * v;
    if (rho2 > 1.0 + limbTolerance)
        return std::nullopt;
    // The line of sight through tangents (X, Y) = (u, v) / limbScale meets
    // the sphere first at t (X, Y, -1) from the observer, where
    // t = (distance - w) / q with w = sqrt(1 - rho^2) and q = 1 + X^2 + Y^2;
    // its depth distance - t is written so that nothing cancels for a far
    // observer.
    const double d = view.distance;
    const double scale = limbScale(view);
    const double w = std::sqrt(std::max(0.0, 1.0 - rho2));
    const double q = 1.0 + rho2 / (scale * scale);
    const double t = (d - w) / q;
    return heliographicOf({t * u / scale, t * v / scale, (d * rho2 / (scale * scale) + w) / q}, view.b0Deg);
}

double radiiFromCentre(const PictureView& view, const PicturePoint& point)
{
    const PicturePoint faceOn = faceOnPoint(view, point);
    return std::hypot(faceOn.x - view.disk.cx, faceOn.y - view.disk.cy) / view.disk.radius;
}

double positionAngleDeg(const PictureView& view, const PicturePoint& point)
{
    const PicturePoint faceOn = faceOnPoint(view, point);
    const double dx = faceOn.x - view.disk.cx;
    const double dy = faceOn.y - view.disk.cy;
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    const double direction = std::atan2(-dx, -dy) / degree;
    return normalized360(view.mirrored ? view.northDeg - direction : direction - view.northDeg);
}

} // namespace image
