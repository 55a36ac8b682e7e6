#pragma once

// The time of a FITS picture: DATE-OBS (with TIME-OBS when DATE-OBS holds
// the date alone), in the time scale that TIMESYS names, as an instant in
// UTC.

#include "fits_header.h"
#include "sun_orientation.h"

#include <optional>
#include <string>

namespace image {

// The most decimals of a second kept from a header: a microsecond, far
// finer than any exposure.
inline constexpr int maxSecondDecimals = 6;

struct FitsTime {
    // The instant, with the second rounded to the millisecond, or to the
    // decimals the header wrote where it wrote more (up to
    // maxSecondDecimals); nothing when the header gives no time that can be
    // read or converted, or fields that make no instant.
    std::optional<ephemeris::UtcInstant> utc;
    // The decimals that show `utc`'s second as the header wrote it: those
    // the header wrote ("27.90": 2), or more where a conversion of the time
    // scale made them (TT's whole seconds are UTC's milliseconds).
    int secondDecimals = 0;
    // What was done with the time scale, in Czech; empty for UTC. When
    // `utc` is empty and the header has a DATE-OBS, why it was not taken.
    std::string note;
};

// The header's time as an instant in UTC.
//
// Given:
//   header   DATE-OBS "YYYY-MM-DDThh:mm:ss[.sss...]" or "YYYY-MM-DDThh:mm"
//            (a trailing Z allowed), or "YYYY-MM-DD" with TIME-OBS
//            "hh:mm:ss[.sss...]"; TIMESYS, the time scale
//
// Returned:
//   a FitsTime: the instant with its decimals and a note (see above)
//
// Notes:
//   1. TIMESYS missing, UTC or UT: taken as it is; TAI, TT (or TDT, ET) and
//      GPS: converted to UTC exactly, through ERFA's leap-second table; UT1:
//      taken as UTC, which differs from it by less than 0.9 s (0.0001 degree
//      of L0); any other time scale (TDB, TCG, TCB, LOCAL, ...): not taken.
//   2. The digits are read with a decimal point whatever the C locale says.
//   3. Fields that make no instant of their scale (30 February, a 60th
//      second of a day without a leap second) give no instant and a note.
//   4. Never throws.
FitsTime fitsTime(const FitsHeader& header);

} // namespace image
