#pragma once

// The time of a FITS picture: DATE-OBS (with TIME-OBS when DATE-OBS holds
// the date alone), in the time scale that TIMESYS names, as an instant in
// UTC.

#include "fits_header.h"
#include "sun_orientation.h"

#include <optional>
#include <string>

namespace image {

struct FitsTime {
    // The instant, to the millisecond; nothing when the header gives no
    // time that can be read or converted.
    std::optional<ephemeris::UtcInstant> utc;
    // What was done with the time scale, in Czech; empty for UTC. When
    // `utc` is empty and the header has a DATE-OBS, why it was not taken.
    std::string note;
};

// The header's time. TIMESYS missing, UTC or UT: taken as it is; TAI, TT
// (or TDT, ET) and GPS: converted to UTC exactly, through ERFA's leap-second
// table; UT1: taken as UTC, which differs from it by less than 0.9 s (0.0001
// degree of L0); any other time scale (TDB, TCG, TCB, LOCAL, ...): not
// taken. Accepted forms: "YYYY-MM-DDThh:mm:ss[.sss...]", "YYYY-MM-DD" with
// TIME-OBS "hh:mm:ss[.sss...]", and "YYYY-MM-DDThh:mm".
FitsTime fitsTime(const FitsHeader& header);

} // namespace image
