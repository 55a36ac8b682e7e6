/*
 * Formats one report line for a picture point: the coordinates first, then OUTSIDE or the spot's
 * position fields in fixed decimals.
 */
#include "position_line.h"

#include "fixed_text.h"
#include "location_text.h"

namespace measure {

std::string positionLine(const SunInPicture& sun, const image::PicturePoint& point)
{
    std::string line = "AT " + fixedText(point.x, pixelDecimals) + ' ' + fixedText(point.y, pixelDecimals);
    const std::optional<SpotPosition> p = spotPosition(sun, point);
    // Off the disk spotPosition yields nothing, so only the coordinates and the marker are
    // written.
    if (!p)
        return line + " OUTSIDE";
    return line + " LAT " + fixedText(p->latDeg, angleDecimals) + " CMD " + fixedText(p->cmdDeg, angleDecimals) +
           " CARR " + fixedAngle360(p->carringtonDeg, angleDecimals) + " RR " + fixedText(p->radii, radiiDecimals) +
           " PA " + fixedAngle360(p->positionAngleDeg, positionAngleDecimals) + " LOC " +
           locationText(p->latDeg, p->cmdDeg);
}

} // namespace measure
