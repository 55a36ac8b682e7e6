#pragma once

// The international daily sunspot number as SILSO (the World Data Center of
// the Royal Observatory of Belgium) publishes it, the file SN_d_tot_V2.0.csv:
// a line a day,
//   year;month;day;decimal year;SN;standard deviation;observations;definitive
// e.g. "2024;05;12;2024.361; 173; 21.9;  35;0", fields separated by
// semicolons and padded with blanks, -1 for a day without a number.
//
// The file comes from the user, so it is read strictly: every field of
// every line must be of its form and range, and the days must follow each
// other in order; a file that breaks this is refused with the line and the
// field, never read in part.

#include "logbook_error.h"

#include <string_view>
#include <vector>

namespace logbook {

// The largest file read, in bytes; SILSO's file from 1818 on is some 3 MB.
inline constexpr std::size_t maxSilsoBytes = 32 * 1024 * 1024;

// A day with a number:
//   day         as daysFromCivil counts it
//   sn          the sunspot number, 0 or more
//   definitive  whether SILSO has made it definitive
struct SilsoDay {
    long day = 0;
    double sn = 0.0;
    bool definitive = false;

    bool operator==(const SilsoDay&) const = default;
};

// The days of a SILSO file that have a number, in their order; days with -1
// are left out. Throws LogbookError (refused): "SILSO, řádek N, pole F: ..."
// in Czech.
std::vector<SilsoDay> readSilsoDaily(std::string_view bytes);

} // namespace logbook
