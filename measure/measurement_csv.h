#pragma once

// The measurement exported for spreadsheets and the networks' forms: a file
// of positions with one row per spot, and a file of the day's counts. Both
// are CSV by RFC 4180 (csv_text.h) with a header row, a point as the
// decimal sign and the decimals of fixed_text.h; the columns are listed in
// the README, section "Měření skvrn".

#include "csv_text.h"
#include "measurement.h"
#include "spot_position.h"
#include "sun_orientation.h"

#include <string>
#include <vector>

namespace measure {

// The positions: the header
//   ut,group,spot,x,y,lat,cmd,carr,rr,pa,loc,b0,p,l0,cr,disk_cx,disk_cy,disk_r
// and a row for each spot, group by group in the order of their numbers and
// each group's spots in their order, numbered from 1: the instant (as
// instant_text.h writes it), the group's and the spot's number, the point,
// its position as spotPosition and locationText give it, and the picture's
// B0, P, L0, rotation number and disk. A spot off the disk has its position
// fields (lat to loc) empty.
std::vector<CsvRow> positionRows(const Measurement& measurement, const SunInPicture& sun,
                                 const ephemeris::UtcInstant& instant);

// The counts: the header
//   ut,g,f,R,gn,gs,fn,fs
// and one row, as dayCounts gives them.
std::vector<CsvRow> countRows(const Measurement& measurement, const SunInPicture& sun,
                              const ephemeris::UtcInstant& instant);

// The files' bytes: csvText of the rows above.
std::string positionsCsv(const Measurement& measurement, const SunInPicture& sun, const ephemeris::UtcInstant& instant);
std::string countsCsv(const Measurement& measurement, const SunInPicture& sun, const ephemeris::UtcInstant& instant);

} // namespace measure
