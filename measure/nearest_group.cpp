#include "nearest_group.h"

#include <cmath>
#include <numbers>

namespace measure {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

struct UnitVector {
    double x;
    double y;
    double z;
};

UnitVector onSphere(const image::Heliographic& h)
{
    const double cosLat = std::cos(h.latDeg * degree);
    return {cosLat * std::cos(h.lonDeg * degree), cosLat * std::sin(h.lonDeg * degree), std::sin(h.latDeg * degree)};
}

// The angle between two unit vectors, by the half chord: exact for near and
// far points alike.
double angleBetween(const UnitVector& a, const UnitVector& b)
{
    const double chord = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    return 2.0 * std::asin(std::fmin(1.0, chord / 2.0));
}

} // namespace

std::optional<int> nearestGroup(const Measurement& measurement, const image::PictureView& view,
                                const image::PicturePoint& point)
{
    const std::optional<image::Heliographic> here = image::heliographicAt(view, point);
    if (!here)
        return std::nullopt;
    const UnitVector p = onSphere(*here);
    std::optional<int> nearest;
    double least = 0.0;
    for (const Group& group : measurement.groups())
        for (const image::PicturePoint& spot : group.spots) {
            const std::optional<image::Heliographic> h = image::heliographicAt(view, spot);
            if (!h)
                continue;
            const double angle = angleBetween(p, onSphere(*h));
            // Groups come in the order of their numbers: only a nearer spot
            // of a later group wins.
            if (!nearest || angle < least) {
                nearest = group.number;
                least = angle;
            }
        }
    return nearest;
}

} // namespace measure
