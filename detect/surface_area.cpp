#include "surface_area.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace detect {

namespace {

// The squared distance of a point from the disk's centre in disk radii, and
// the quantities of the line of sight through it (see picture_view.cpp for
// the axes): scale = sqrt(distance^2 - 1) turns disk radii into the tangents
// of the angles from the disk's centre; w = sqrt(1 - rho^2); q = 1 + rho^2 /
// scale^2; the line of sight meets the sphere at t = (distance - w) / q
// along (X, Y, -1) from the observer.
struct Sight {
    double w = 0.0;
    double q = 1.0;
    double t = 0.0;
    double scale = 1.0;
};

std::optional<Sight> sightAt(const image::PictureView& view, const image::PicturePoint& point)
{
    const double rho2 = (std::pow(point.x - view.disk.cx, 2) + std::pow(point.y - view.disk.cy, 2)) /
                        (view.disk.radius * view.disk.radius);
    if (!(rho2 < 1.0))
        return std::nullopt;
    Sight s;
    s.scale = std::sqrt(view.distance * view.distance - 1.0);
    s.w = std::sqrt(1.0 - rho2);
    s.q = 1.0 + rho2 / (s.scale * s.scale);
    s.t = (view.distance - s.w) / s.q;
    return s;
}

} // namespace

// The pixel's solid angle is dX dY / q^(3/2), with dX dY = (pixel / R)^2 /
// scale^2 in tangents; the surface it falls on lies t sqrt(q) from the
// observer and is tilted by mu = w / sqrt(q) from the line of sight, so that
// it covers dOmega (t sqrt(q))^2 / mu = t^2 / (scale^2 w) (pixel / R)^2 of
// the unit sphere, whose hemisphere is 2 pi.
double pixelAreaMsh(const image::PictureView& view, const image::PicturePoint& point)
{
    const std::optional<Sight> s = sightAt(view, point);
    if (!s || s->w <= 0.0)
        return 0.0;
    const double r = view.disk.radius;
    return 1e6 / (2.0 * std::numbers::pi * r * r) * s->t * s->t / (s->scale * s->scale * s->w);
}

double cosineToObserver(const image::PictureView& view, const image::PicturePoint& point)
{
    const std::optional<Sight> s = sightAt(view, point);
    return s ? s->w / std::sqrt(s->q) : 0.0;
}

double capRadiusDeg(double areaMsh)
{
    if (!(areaMsh > 0.0))
        return 0.0;
    return std::acos(std::clamp(1.0 - areaMsh * 1e-6, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

} // namespace detect
