#include "spot_position.h"

#include <cmath>

namespace measure {

double normalized360(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0)
        a += 360.0;
    // Adding 360 to a tiny negative remainder can round up to 360 itself,
    // which is 0.
    return a < 360.0 ? a : 0.0;
}

std::optional<SpotPosition> spotPosition(const SunInPicture& sun, const image::PicturePoint& point)
{
    const std::optional<image::Heliographic> h = image::heliographicAt(sun.view, point);
    if (!h)
        return std::nullopt;
    return SpotPosition{h->latDeg, h->lonDeg, normalized360(sun.l0Deg + h->lonDeg),
                        image::radiiFromCentre(sun.view, point), image::positionAngleDeg(sun.view, point)};
}

} // namespace measure
