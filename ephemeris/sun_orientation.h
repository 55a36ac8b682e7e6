#pragma once

#include <stdexcept>

namespace ephemeris {

// An instant in Coordinated Universal Time as Gregorian calendar fields.
//
//   year     -4799 or later (ERFA's calendar); the results are checked for
//            1950 to 2100
//   month    1 to 12
//   day      1 to the month's length
//   hour     0 to 23
//   minute   0 to 59
//   second   0 <= second < 60, or < 61 on a day that ends with a leap second
//            (23:59:60.5 on 2016-12-31 is a valid instant)
struct UtcInstant {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
};

// The Sun's orientation seen from the Earth's centre, in degrees.
//
//   b0                  heliographic latitude of the centre of the disk: how
//                       far the north pole of the Sun is tilted towards the
//                       Earth (negative: the south pole); within +-7.3
//   p                   position angle of the north end of the Sun's axis of
//                       rotation, measured on the sky from the north point of
//                       the disk towards the east, north being that of the
//                       true equator of date; -180 < p <= 180, in practice
//                       within +-26.4
//   l0                  Carrington longitude of the centre of the disk;
//                       0 <= l0 < 360
//   carringtonRotation  Carrington rotation number (rotation 1 began in
//                       November 1853) with its fraction: the fraction is
//                       exactly 1 - l0/360, so the number rises steadily
//                       through the turn of a rotation, when l0 passes 0
//   distanceAu          distance of the Sun's centre from the Earth's centre,
//                       in au (0.983 to 1.017), geometric: it sets how large
//                       the disk looks and how far short of 90 degrees from
//                       the disk's centre the visible limb lies
//   dubiousYear         ERFA cannot vouch for the date: it lies before 1960
//                       or more than five years after ERFA's leap-second
//                       table was released (a leap second unknown to the
//                       table may be missing, moving the instant by a
//                       second), or outside 1900 to 2100, the span of ERFA's
//                       Earth ephemeris. A second moves l0 by 0.0002 degree;
//                       within 1950 to 2100 the values keep their accuracy.
//
// Accuracy: the almanacs' values for 2026 and 2027 are reproduced to 0.0002
// degree; from 1950 to 2100 the model stays well within 0.01 degree of them
// (ERFA's Earth ephemeris and nutation are good to milliarcseconds there).
struct SunOrientation {
    double b0 = 0.0;
    double p = 0.0;
    double l0 = 0.0;
    double carringtonRotation = 0.0;
    double distanceAu = 1.0;
    bool dubiousYear = false;
};

// The Sun's radius, the IAU's nominal value (2015 Resolution B3), and the
// astronomical unit, in kilometres.
inline constexpr double solarRadiusKm = 695700.0;
inline constexpr double auKm = 149597870.7;

// The Carrington rate of the Sun's rotation, the IAU's rate of its prime
// meridian, in degrees a day (sidereal).
inline constexpr double carringtonRate = 14.1844;

// An instant that ERFA refuses: a field out of its range, a day past the
// month's end, or a 60th second on a day without a leap second. what() says
// which field.
class EphemerisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Sun's orientation at an instant.
//
// Given:
//   utc  UtcInstant  the instant in UTC (leap seconds from ERFA's table)
//
// Returned (function value):
//   B0, P, L0 (degrees), the Carrington rotation number and the distance
//   (au), with dubiousYear set where ERFA cannot vouch for the date
//   (SunOrientation, above, gives ranges and accuracy)
//
// Notes:
// 1) The model: the Earth's heliocentric position from ERFA's eraEpv00 in
//    ICRS axes (TDB taken as TT); the Sun's north pole at right ascension
//    286.13 degrees, declination 63.87 degrees and the prime meridian at
//    W = 84.176 + 14.1844 d degrees from the node of the Sun's equator on
//    the ICRS equator (the IAU's rotation elements; d in days from J2000.0
//    TT, less the light travel time from the Sun's nearest surface point to
//    the Earth). b0 and l0 come from the geometric direction of the Earth;
//    p from the apparent place of the Sun (corrected for the aberration of
//    the Earth's motion) against the true equator of date (ERFA's IAU
//    2006/2000A bias-precession-nutation).
// 2) Throws EphemerisError for an instant that ERFA refuses (a field out of
//    range, a day past the month's end, a 60th second on a day without a
//    leap second).
SunOrientation sunOrientation(const UtcInstant& utc);

// The Sun's heliographic frame seen from the Earth's centre at an instant:
// what places a feature of the Sun's surface on the disk, without the
// position angle P (whose precession and nutation cost most of
// sunOrientation's time). The same model and values as SunOrientation.
//
//   ttDays          the instant in Terrestrial Time, days from J2000.0 TT
//                   (a double keeps it to a microsecond from 1950 to 2100)
//   b0              heliographic latitude of the Earth, as SunOrientation's
//   l0              Carrington longitude of the centre of the disk, as
//                   SunOrientation's; 0 <= l0 < 360
//   earthLongitude  the Earth's longitude in the Sun's equator, from the
//                   ascending node of that equator on the ICRS equator, in
//                   axes fixed in space (not turning with the Sun), growing
//                   in the sense of the Sun's rotation; 0 <= value < 360. A
//                   point of the Sun's surface at this inertial longitude
//                   lies on the central meridian.
//   distanceAu      the Earth's distance from the Sun's centre, au
//   dubiousYear     as SunOrientation's
struct SunFrame {
    double ttDays = 0.0;
    double b0 = 0.0;
    double l0 = 0.0;
    double earthLongitude = 0.0;
    double distanceAu = 1.0;
    bool dubiousYear = false;
};

// The Sun's frame at an instant.
//
// Given:
//   utc  UtcInstant  the instant in UTC
//
// Returned (function value):
//   the instant in TT, B0, L0, the Earth's longitude in the Sun's equator
//   (degrees) and the distance (au), as SunFrame above
//
// Notes:
//   The same model and values as sunOrientation, without P. Throws
//   EphemerisError for an instant that ERFA refuses.
SunFrame sunFrame(const UtcInstant& utc);

// The Carrington longitude of a point of the disk.
//
// Given:
//   frame   SunFrame  the Sun's frame at the instant
//   cmdDeg  double    the point's longitude from the central meridian,
//                     degrees, positive west
//
// Returned (function value):
//   L0 + cmdDeg, degrees, brought into 0 <= value < 360
double carringtonLongitude(const SunFrame& frame, double cmdDeg);

// An observer's position in heliographic coordinates: longitude and
// latitude in degrees (Stonyhurst: longitude from the central meridian seen
// from the Earth's centre, in the sense of Carrington longitude), and the
// distance from the Sun's centre in au.
struct HeliographicPosition {
    double lonDeg = 0.0;
    double latDeg = 0.0;
    double distanceAu = 0.0;
};

// The Stonyhurst position of an observer given in heliocentric mean
// ecliptic coordinates of the equinox J2000.0 (a FITS header's HAEX_OBS,
// HAEY_OBS and HAEZ_OBS, as Astropy's HeliocentricMeanEcliptic frame takes
// them).
//
// Given:
//   utc            the instant of the position
//   x, y, z        the observer's position, metres
//
// Returned:
//   its longitude and latitude against the Sun's equator (the pole of
//   sunOrientation's model) and the Earth's direction at the instant (ERFA's
//   eraEpv00), geometric, and its distance; the ecliptic taken to ICRS axes
//   by the transpose of ERFA's eraEcm06 at J2000.0 (IAU 2006)
//
// Notes:
//   Throws EphemerisError for an instant that ERFA refuses. Agrees with
//   SunPy's HeliographicStonyhurst frame to 1e-5 degree.
HeliographicPosition stonyhurstOfEclipticJ2000(const UtcInstant& utc, double x, double y, double z);

// The Carrington longitude of the centre of the disk as an observer away
// from the Earth sees it (a spacecraft's picture).
//
// Given:
//   earth      the orientation from the Earth at the instant
//              (sunOrientation)
//   observer   the observer's Stonyhurst position (a FITS header's HGLN_OBS,
//              HGLT_OBS and DSUN_OBS, or stonyhurstOfEclipticJ2000)
//
// Returned:
//   0 <= l0 < 360, degrees: the Earth's l0 turned by the observer's
//   longitude, the prime meridian taken at the time the light seen by the
//   observer left the Sun (the Earth's light travel time and the observer's
//   differ by the difference of their distances), as SunPy's
//   HeliographicCarrington frame with the observer takes it.
//
// Notes:
//   The observer's B0 is its latitude itself. Accuracy: that of `earth.l0`;
//   0.01 au of distance moves l0 by 0.0008 degree.
double observerCarringtonLongitude(const SunOrientation& earth, const HeliographicPosition& observer);

} // namespace ephemeris
