#pragma once

#include "sun_orientation.h"

namespace ephemeris {

// A Terrestrial Time as ERFA's two-part Julian date: `whole` + `part`
// (the split keeps microsecond precision).
struct TerrestrialTime {
    double whole = 0.0;
    double part = 0.0;
    bool dubiousYear = false; // ERFA's warning for the UTC date, see SunOrientation
};

// An instant in Terrestrial Time.
//
// Given:
//   utc  UtcInstant  the instant in UTC
//
// Returned (function value):
//   the instant in TT as a two-part Julian date, through ERFA's UTC (with
//   its leap-second table) and TAI, with ERFA's warning for a dubious year
//
// Notes:
//   Throws EphemerisError for an instant that ERFA refuses.
TerrestrialTime terrestrialTime(const UtcInstant& utc);

// The days from J2000.0 TT.
//
// Given:
//   tt  TerrestrialTime  an instant in TT
//
// Returned (function value):
//   days from J2000.0 TT to the instant, as one number: to a microsecond
//   from 1950 to 2100, what differences of instants are taken from
double daysFromJ2000(const TerrestrialTime& tt);

} // namespace ephemeris
