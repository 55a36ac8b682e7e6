#pragma once

// The lines sun-measure --detect prints for the proposals, after the
// picture's own lines, for scripts and tests. Numbers with a decimal point
// whatever the locale, as fixed_text.h writes them; areas in MSH.

#include "day_counts.h"
#include "detection.h"

#include <string>

namespace detect {

inline constexpr int areaDecimals = 1;   // areas, MSH
inline constexpr int extentDecimals = 1; // a group's longitudinal extent, degrees

// One line for each, without its line end:
//   SPOT 1234.5 987.0 LAT 12.3456 CMD -45.6789 CARR 130.6543 AREA 123.4 UMBRA 20.5 PENUMBRA yes GROUP 2
//   GROUP 2 LOC N12E46 SPOTS 3 AREA 150.2 EXTENT 6.3 CLASS C
//   COUNTS g 4 f 12 R 52 gN 3 fN 9 gS 1 fS 3
// A spot's centre, its position and its areas; a group's number, location
// (of its mean latitude and longitude, as locationText writes it), count of
// spots, area, extent and suggested class; and the day's counts of the
// proposals as a measurement (dayCounts of proposedMeasurement): the groups
// g, spots f, relative number R and each hemisphere's groups and spots.
std::string spotLine(const DetectedSpot& spot);
std::string groupLine(const DetectedGroup& group);
std::string countsLine(const measure::DayCounts& counts);

} // namespace detect
