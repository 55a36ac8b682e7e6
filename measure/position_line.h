#pragma once

// The line sun-measure prints for each point given with --at.

#include "picture_view.h"
#include "spot_position.h"

#include <string>

namespace measure {

// One line, without its line end, for a picture point:
//   AT 1234.5 987.0 LAT 12.3456 CMD -45.6789 CARR 130.6543 RR 0.7421 PA 77.12 LOC N12E46
// for a point on the disk (latitude, longitude from the central meridian,
// Carrington longitude, r/R, position angle and location, as spotPosition
// and locationText give them), or
//   AT 1234.5 987.0 OUTSIDE
// for a point off it. The decimals are those of fixed_text.h.
std::string positionLine(const SunInPicture& sun, const image::PicturePoint& point);

} // namespace measure
