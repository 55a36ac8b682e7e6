#pragma once

// An independent, low-precision computation of the Sun's orientation: the
// formulas of J. Meeus, Astronomical Algorithms (2nd ed., 1998), chapter 29,
// with the Sun's apparent longitude from chapter 25's low-accuracy series
// and the obliquity from chapter 22. They use Carrington's own elements (an
// axis inclined 7.25 degrees to the ecliptic of date, a sidereal period of
// 25.38 days) instead of the IAU's, so they agree with the modern values to
// about 0.015 degree in B0 and P over 1950 to 2100, while their L0 drifts by
// 0.0104 degree per decade from J2000 (360/25.38 = 14.184397 degrees a day
// against the IAU's 14.1844).

namespace meeus {

struct SunOrientation {
    double b0; // degrees
    double p;  // degrees
    double l0; // degrees, 0 to 360
};

// The Julian day of a Gregorian calendar date with its fraction of a day
// (chapter 7).
double julianDay(int year, int month, double day);

// The orientation at a Julian Ephemeris Day (Terrestrial Time).
SunOrientation sunOrientation(double jde);

} // namespace meeus
