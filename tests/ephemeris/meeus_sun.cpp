/*
 * Computes the Sun's P, B0 and L0 from a Julian Ephemeris Day, as an independent check for the
 * tests. julianDay turns a calendar date into a day number; the caller adds TT - UTC before
 * passing it to sunOrientation. Angles stay in degrees and are converted to radians only at each
 * trigonometric call.
 */
#include "meeus_sun.h"

#include <cmath>

namespace meeus {

namespace {

constexpr double pi = 3.14159265358979323846;

double rad(double degrees) { return degrees * pi / 180.0; }
double deg(double radians) { return radians * 180.0 / pi; }

double normalized(double degrees)
{
    // fmod keeps its argument's sign, so a negative remainder is moved up by 360: -10 gives 350.
    const double a = std::fmod(degrees, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

double julianDay(int year, int month, double day)
{
    // January and February count as months 13 and 14 of the year before, so a leap day falls at
    // the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    // Gregorian correction by integer division: for 2026, a = 20 and b = 2 - 20 + 5 = -13.
    const int a = year / 100;
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

SunOrientation sunOrientation(double jde)
{
    const double t = (jde - 2451545.0) / 36525.0;

    // The Sun's geometric longitude (chapter 25, low accuracy).
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double meanAnomaly = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(rad(meanAnomaly)) +
                          (0.019993 - 0.000101 * t) * std::sin(rad(2 * meanAnomaly)) +
                          0.000289 * std::sin(rad(3 * meanAnomaly));
    const double trueLongitude = meanLongitude + centre;
    const double moonNode = 125.04 - 1934.136 * t;
    // Corrected for aberration only, and for aberration and nutation.
    const double lambda = trueLongitude - 0.00569;
    const double lambdaApparent = lambda - 0.00478 * std::sin(rad(moonNode));

    // The true obliquity (chapter 22, mean obliquity; chapter 25, nutation).
    const double meanObliquity =
        23.0 + 26.0 / 60.0 + (21.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t * t * t) / 3600.0;
    const double obliquity = meanObliquity + 0.00256 * std::cos(rad(moonNode));

    // Chapter 29.
    const double theta = (jde - 2398220.0) * 360.0 / 25.38;
    const double inclination = 7.25;
    const double node = 73.6667 + 1.3958333 * (jde - 2396758.0) / 36525.0;
    const double fromNode = rad(lambda - node);

    const double x = deg(std::atan(-std::cos(rad(lambdaApparent)) * std::tan(rad(obliquity))));
    const double y = deg(std::atan(-std::cos(fromNode) * std::tan(rad(inclination))));
    // atan2 keeps eta in the quadrant of its two signs, which atan alone would lose.
    const double eta = deg(std::atan2(-std::sin(fromNode) * std::cos(rad(inclination)), -std::cos(fromNode)));

    SunOrientation sun{};
    sun.p = x + y;
    sun.b0 = deg(std::asin(std::sin(fromNode) * std::sin(rad(inclination))));
    // L0 is eta less the rotation angle, brought into 0 to 360.
    sun.l0 = normalized(eta - theta);
    return sun;
}

} // namespace meeus
