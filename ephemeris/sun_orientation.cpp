#include "sun_orientation.h"

#include "terrestrial_time.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace ephemeris {

namespace {

// The rotation elements of the Sun from the IAU Working Group on
// Cartographic Coordinates and Rotational Elements: the north pole in ICRS
// axes, and the prime meridian's angle from the node of the Sun's equator on
// the ICRS equator.
constexpr double poleRightAscension = 286.13; // degrees
constexpr double poleDeclination = 63.87;     // degrees
constexpr double meridianAtJ2000 = 84.176;    // degrees at J2000.0

// The IAU's nominal solar radius (2015 Resolution B3), in au: light leaves the point nearest the
// Earth that much earlier than the centre.
constexpr double sunRadius = solarRadiusKm * 1e3 / ERFA_DAU;

// The count of Carrington rotations: rotation 1 began at JD 2398167.4, and
// one lasts 27.2753 days on average.
constexpr double firstRotationStart = 2398167.4;
constexpr double meanSynodicPeriod = 27.2753;

// A direction or position in ICRS axes (ERFA's functions take them mutable).
struct Vector {
    double v[3] = {0.0, 0.0, 0.0};
};

double dot(const Vector& a, const Vector& b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]; }

Vector unitVector(const Vector& a)
{
    Vector u;
    double length = 0.0;
    eraPn(const_cast<double*>(a.v), &length, u.v);
    return u;
}

double degrees(double radians) { return radians / ERFA_DD2R; }

// An angle in degrees brought into [0, 360). Adding 360 to a tiny negative
// remainder can round up to 360 itself, which is 0.
double normalizedDegrees(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a < 360.0 ? a : 0.0;
}

// The Earth at an instant: its position relative to the Sun's centre (au),
// and its barycentric velocity (au per day), which sets the aberration.
struct Earth {
    Vector position;
    Vector velocity;
    bool outsideEphemeris = false; // beyond 1900 to 2100
};

Earth earthAt(const TerrestrialTime& tt)
{
    double heliocentric[2][3];
    double barycentric[2][3];
    Earth earth;
    earth.outsideEphemeris = eraEpv00(tt.whole, tt.part, heliocentric, barycentric) != 0;
    for (int i = 0; i < 3; ++i) {
        earth.position.v[i] = heliocentric[0][i];
        earth.velocity.v[i] = barycentric[1][i];
    }
    return earth;
}

Vector solarNorthPole()
{
    Vector pole;
    eraS2c(poleRightAscension * ERFA_DD2R, poleDeclination * ERFA_DD2R, pole.v);
    return pole;
}

// The ascending node of the Sun's equator on the ICRS equator, 90 degrees
// east of the pole's right ascension: the origin of the prime meridian's angle.
Vector solarEquatorNode()
{
    Vector node;
    eraS2c((poleRightAscension + 90.0) * ERFA_DD2R, 0.0, node.v);
    return node;
}

double heliographicLatitudeOfEarth(const Vector& pole, const Earth& earth)
{
    return degrees(std::asin(dot(pole, unitVector(earth.position))));
}

// A direction seen from the geocentre as displaced by the aberration of the
// Earth's motion.
Vector aberrated(const Vector& direction, const Earth& earth, double sunDistance)
{
    Vector velocity; // in units of the speed of light
    for (int i = 0; i < 3; ++i)
        velocity.v[i] = earth.velocity.v[i] * ERFA_AULT / ERFA_DAYSEC;
    const double inverseLorentz = std::sqrt(1.0 - dot(velocity, velocity));
    Vector natural = unitVector(direction);
    Vector apparent;
    eraAb(natural.v, velocity.v, sunDistance, inverseLorentz, apparent.v);
    return apparent;
}

// Right ascension and declination against the true equator and equinox of
// date.
struct SkyPosition {
    double ra = 0.0;  // radians
    double dec = 0.0; // radians
};

SkyPosition ofDate(const Vector& icrs, const TerrestrialTime& tt)
{
    double npb[3][3];
    eraPnm06a(tt.whole, tt.part, npb);
    Vector rotated;
    eraRxp(npb, const_cast<double*>(icrs.v), rotated.v);
    SkyPosition sky;
    eraC2s(rotated.v, &sky.ra, &sky.dec);
    return sky;
}

// The position angle of the pole's end of the axis, seen from the geocentre:
// the bearing of the point one solar radius from the centre along the axis,
// from the centre, both at their apparent places.
double positionAngleOfAxis(const Vector& pole, const Earth& earth, const TerrestrialTime& tt)
{
    Vector centre; // geocentre to the Sun's centre
    Vector poleEnd;
    for (int i = 0; i < 3; ++i) {
        centre.v[i] = -earth.position.v[i];
        poleEnd.v[i] = centre.v[i] + sunRadius * pole.v[i];
    }
    const double distance = std::sqrt(dot(centre, centre));
    const SkyPosition c = ofDate(aberrated(centre, earth, distance), tt);
    const SkyPosition n = ofDate(aberrated(poleEnd, earth, distance), tt);
    return degrees(eraPas(c.ra, c.dec, n.ra, n.dec));
}

// The Earth's longitude in the Sun's equator from the node, in axes that do
// not turn with the Sun.
double longitudeOfEarthFromNode(const Vector& pole, const Earth& earth)
{
    const Vector node = solarEquatorNode();
    Vector ninetyEast; // in the Sun's equator, 90 degrees on from the node
    eraPxp(const_cast<double*>(pole.v), const_cast<double*>(node.v), ninetyEast.v);
    return normalizedDegrees(degrees(std::atan2(dot(earth.position, ninetyEast), dot(earth.position, node))));
}

// The Carrington longitude of the sub-Earth point: the Earth's longitude in
// the Sun's equator from the node, less the prime meridian's angle at the
// time the light seen from the Earth left the Sun's nearest point.
double carringtonLongitudeOfEarth(double longitudeFromNode, const Earth& earth, const TerrestrialTime& tt)
{
    const double distance = std::sqrt(dot(earth.position, earth.position));
    const double lightTime = (distance - sunRadius) * ERFA_AULT / ERFA_DAYSEC; // days
    const double days = daysFromJ2000(tt) - lightTime;
    const double meridian = normalizedDegrees(meridianAtJ2000 + carringtonRate * days);
    return normalizedDegrees(longitudeFromNode - meridian);
}

// The rotation number whose fraction is 1 - l0/360, and whose whole part is
// the one that puts it nearest the count by the mean synodic period.
double carringtonRotationNumber(const TerrestrialTime& tt, double l0)
{
    const double estimate = ((tt.whole - firstRotationStart) + tt.part) / meanSynodicPeriod + 1.0;
    const double fraction = 1.0 - l0 / 360.0;
    return std::round(estimate - fraction) + fraction;
}

// Everything of the Sun's frame but P, for an instant whose Earth is known.
SunFrame frameOf(const TerrestrialTime& tt, const Earth& earth, const Vector& pole)
{
    SunFrame frame;
    frame.ttDays = daysFromJ2000(tt);
    frame.b0 = heliographicLatitudeOfEarth(pole, earth);
    frame.earthLongitude = longitudeOfEarthFromNode(pole, earth);
    frame.l0 = carringtonLongitudeOfEarth(frame.earthLongitude, earth, tt);
    frame.distanceAu = std::sqrt(dot(earth.position, earth.position));
    frame.dubiousYear = tt.dubiousYear || earth.outsideEphemeris;
    return frame;
}

} // namespace

SunFrame sunFrame(const UtcInstant& utc)
{
    const TerrestrialTime tt = terrestrialTime(utc);
    return frameOf(tt, earthAt(tt), solarNorthPole());
}

double carringtonLongitude(const SunFrame& frame, double cmdDeg) { return normalizedDegrees(frame.l0 + cmdDeg); }

SunOrientation sunOrientation(const UtcInstant& utc)
{
    const TerrestrialTime tt = terrestrialTime(utc);
    const Earth earth = earthAt(tt);
    const Vector pole = solarNorthPole();
    const SunFrame frame = frameOf(tt, earth, pole);

    SunOrientation sun;
    sun.b0 = frame.b0;
    sun.p = positionAngleOfAxis(pole, earth, tt);
    sun.l0 = frame.l0;
    sun.carringtonRotation = carringtonRotationNumber(tt, sun.l0);
    sun.distanceAu = frame.distanceAu;
    sun.dubiousYear = frame.dubiousYear;
    return sun;
}

HeliographicPosition stonyhurstOfEclipticJ2000(const UtcInstant& utc, double x, double y, double z)
{
    const TerrestrialTime tt = terrestrialTime(utc);
    const Earth earth = earthAt(tt);
    const Vector pole = solarNorthPole();
    double toEcliptic[3][3];
    eraEcm06(ERFA_DJ00, 0.0, toEcliptic);
    const double metresPerAu = ERFA_DAU;
    double ecliptic[3] = {x / metresPerAu, y / metresPerAu, z / metresPerAu};
    Vector observer;
    eraTrxp(toEcliptic, ecliptic, observer.v);

    // Stonyhurst axes: z the Sun's pole, x the Earth's direction in the
    // Sun's equator, y completing them.
    Vector towardsEarth;
    const double along = dot(earth.position, pole);
    for (int i = 0; i < 3; ++i)
        towardsEarth.v[i] = earth.position.v[i] - along * pole.v[i];
    const Vector xAxis = unitVector(towardsEarth);
    Vector yAxis;
    eraPxp(const_cast<double*>(pole.v), const_cast<double*>(xAxis.v), yAxis.v);

    HeliographicPosition position;
    position.distanceAu = std::sqrt(dot(observer, observer));
    position.lonDeg = degrees(std::atan2(dot(observer, yAxis), dot(observer, xAxis)));
    position.latDeg = degrees(std::asin(dot(observer, pole) / position.distanceAu));
    return position;
}

double observerCarringtonLongitude(const SunOrientation& earth, const HeliographicPosition& observer)
{
    const double laterDays = (observer.distanceAu - earth.distanceAu) * ERFA_AULT / ERFA_DAYSEC;
    return normalizedDegrees(earth.l0 + observer.lonDeg + carringtonRate * laterDays);
}

} // namespace ephemeris
