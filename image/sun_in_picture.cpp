#include "sun_in_picture.h"

#include <cmath>

namespace image {

namespace {

// The rotation number with the fraction 1 - l0 / 360 nearest to `near`.
double rotationFor(double l0Deg, double near)
{
    const double fraction = 1.0 - l0Deg / 360.0;
    return std::round(near - fraction) + fraction;
}

} // namespace

double earthDistanceInSolarRadii(const ephemeris::SunOrientation& sun)
{
    return sun.distanceAu * ephemeris::auKm / ephemeris::solarRadiusKm;
}

SunInPicture sunInPicture(const Disk& disk, const std::optional<FitsFrame>& frame, const SkyOrientation& sky,
                          const ephemeris::SunOrientation& sun, const std::optional<DiskCorrection>& correction)
{
    const double earth = earthDistanceInSolarRadii(sun);
    if (!frame)
        return {{disk, sun.b0, sun.p, sky.northDeg, sky.mirrored, earth, correction}, sun.l0, sun.carringtonRotation};
    const double b0 = frame->b0Deg.value_or(sun.b0);
    const double distance = frame->distance && *frame->distance > 1.0 ? *frame->distance : earth;
    SunInPicture result{viewAlongAxis(disk, b0, sun.p, frame->axisDeg, frame->mirrored, distance), sun.l0,
                        sun.carringtonRotation};
    result.view.correction = correction;
    if (frame->l0Deg) {
        const double l0 = std::fmod(std::fmod(*frame->l0Deg, 360.0) + 360.0, 360.0);
        result.l0Deg = l0;
        result.carringtonRotation = rotationFor(l0, sun.carringtonRotation);
    }
    return result;
}

} // namespace image
