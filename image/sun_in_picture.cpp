/*
 * Builds the Sun's view for a picture. Without a FITS frame it uses the Earth-seen orientation and
 * the user's sky orientation. With a frame, B0, distance and L0 come from the header's observer
 * where given; a derived L0 is compared with CRLN_OBS/CRLT_OBS to report a mismatch. The rotation
 * number is then re-aligned to whichever L0 is used.
 */
#include "sun_in_picture.h"

#include <cmath>

namespace image {

namespace {

// The rotation number with the fraction 1 - l0 / 360 nearest to `near`.
double rotationFor(double l0Deg, double near)
{
    // For example, l0 90 gives fraction 0.75, and near 2290.3 gives round(2289.55) + 0.75 =
    // 2290.75, nearer than 2289.75.
    const double fraction = 1.0 - l0Deg / 360.0;
    return std::round(near - fraction) + fraction;
}

// The difference of two longitudes, 0 to 180 degrees.
double longitudeApart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

double normalized360(double angle)
{
    const double a = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
    // Adding 360 to a tiny negative fmod result can round to exactly 360, which is mapped to 0 to
    // keep the range [0, 360).
    return a < 360.0 ? a : 0.0;
}

std::optional<CarringtonMismatch> mismatchOf(const FitsFrame& frame, double derivedLon, double derivedLat)
{
    // The keywords named are those of whichever position the observer gives, the ecliptic one
    // taking precedence as in stonyhurstOf.
    CarringtonMismatch mismatch{derivedLon, derivedLat, std::nullopt, std::nullopt,
                                frame.observer->eclipticM ? "HAEX_OBS, HAEY_OBS, HAEZ_OBS"
                                                          : "HGLN_OBS, HGLT_OBS, DSUN_OBS"};
    if (frame.crlnDeg && longitudeApart(*frame.crlnDeg, derivedLon) > carringtonToleranceDeg)
        mismatch.headerLonDeg = frame.crlnDeg;
    if (frame.crltDeg && std::fabs(*frame.crltDeg - derivedLat) > carringtonToleranceDeg)
        mismatch.headerLatDeg = frame.crltDeg;
    // A mismatch is reported only when at least one of longitude or latitude differs beyond the
    // tolerance.
    if (!mismatch.headerLonDeg && !mismatch.headerLatDeg)
        return std::nullopt;
    return mismatch;
}

} // namespace

double earthDistanceInSolarRadii(const ephemeris::SunOrientation& sun)
{
    return sun.distanceAu * ephemeris::auKm / ephemeris::solarRadiusKm;
}

// The observer's Stonyhurst position at the instant.
ephemeris::HeliographicPosition stonyhurstOf(const FitsObserver& observer, const ephemeris::UtcInstant& utc)
{
    // An ecliptic position is converted at the instant; otherwise the Stonyhurst position is read
    // directly, so a FitsObserver must carry one of the two.
    if (observer.eclipticM) {
        const auto& [x, y, z] = *observer.eclipticM;
        return ephemeris::stonyhurstOfEclipticJ2000(utc, x, y, z);
    }
    return *observer.stonyhurst;
}

SunInPicture sunInPicture(const Disk& disk, const std::optional<FitsFrame>& frame, const SkyOrientation& sky,
                          const ephemeris::UtcInstant& utc, const ephemeris::SunOrientation& sun,
                          const std::optional<DiskCorrection>& correction)
{
    const double earth = earthDistanceInSolarRadii(sun);
    if (!frame)
        return {{disk, sun.b0, sun.p, sky.northDeg, sky.mirrored, earth, correction}, sun.l0, sun.carringtonRotation, std::nullopt};
    std::optional<ephemeris::HeliographicPosition> observer;
    if (frame->observer)
        observer = stonyhurstOf(*frame->observer, utc);
    const double b0 = observer ? observer->latDeg : frame->b0Deg.value_or(sun.b0);
    // A header distance of 1 solar radius or less is not taken as an observer's distance, and the
    // Earth's is used instead.
    const double distance = frame->distance && *frame->distance > 1.0 ? *frame->distance : earth;
    SunInPicture result{viewAlongAxis(disk, b0, sun.p, frame->axisDeg, frame->mirrored, distance), sun.l0,
                        sun.carringtonRotation, std::nullopt};
    result.view.correction = correction;
    std::optional<double> l0;
    if (observer) {
        l0 = ephemeris::observerCarringtonLongitude(sun, *observer);
        result.mismatch = mismatchOf(*frame, *l0, observer->latDeg);
    } else if (frame->crlnDeg) {
        l0 = normalized360(*frame->crlnDeg);
    }
    if (l0) {
        result.l0Deg = *l0;
        result.carringtonRotation = rotationFor(*l0, sun.carringtonRotation);
    }
    return result;
}

} // namespace image
