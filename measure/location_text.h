#pragma once

// A spot's location in the form the forecast centres' region lists use:
// N08E14 is 8 degrees north of the equator and 14 degrees east of the
// central meridian.

#include <string>

namespace measure {

// The location of a heliographic position: the hemisphere letter (N, or S
// for a negative latitude) and the latitude's whole degrees, then W, or E
// for a negative longitude from the central meridian, and that longitude's
// whole degrees.
//
//   latDeg  heliographic latitude, -90 to 90, positive north
//   cmdDeg  longitude from the central meridian, -180 to 180, positive west
//
// The degrees are the magnitude rounded to the nearest whole degree, halves
// away from zero (45.5 is 46), written with at least two digits. The letter
// goes by the sign of the value before rounding, so that a spot just south
// of the equator reads S00 and one just east of the central meridian E00;
// exactly 0 (of either sign) reads N00 and W00. Up to 180 degrees from the
// central meridian is written as it is (W95, E123): near a pole tilted
// towards the observer the visible surface reaches past 90 degrees, and the
// number then says how far.
std::string locationText(double latDeg, double cmdDeg);

} // namespace measure
