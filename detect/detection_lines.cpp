/*
 * Formats the proposals as single text lines by concatenating labels with values. Fractional
 * numbers go through fixedText with fixed decimals, so the decimal point does not follow the
 * locale; counts and numbers use std::to_string.
 */
#include "detection_lines.h"

#include "fixed_text.h"
#include "location_text.h"

namespace detect {

std::string spotLine(const DetectedSpot& spot)
{
    using measure::fixedText;
    return "SPOT " + fixedText(spot.centre.x, measure::pixelDecimals) + ' ' +
           fixedText(spot.centre.y, measure::pixelDecimals) + " LAT " +
           fixedText(spot.position.latDeg, measure::angleDecimals) + " CMD " +
           fixedText(spot.position.cmdDeg, measure::angleDecimals) + " CARR " +
           measure::fixedAngle360(spot.position.carringtonDeg, measure::angleDecimals) + " AREA " +
           fixedText(spot.areaMsh, areaDecimals) + " UMBRA " + fixedText(spot.umbraMsh, areaDecimals) +
           " PENUMBRA " + (spot.penumbra ? "yes" : "no") + " GROUP " + std::to_string(spot.group);
}

std::string groupLine(const DetectedGroup& group)
{
    return "GROUP " + std::to_string(group.number) + " LOC " + measure::locationText(group.latDeg, group.cmdDeg) +
           " SPOTS " + std::to_string(group.spots.size()) + " AREA " + measure::fixedText(group.areaMsh, areaDecimals) +
           " EXTENT " + measure::fixedText(group.extentDeg, extentDecimals) + " CLASS " + group.zurichClass;
}

std::string countsLine(const measure::DayCounts& counts)
{
    return "COUNTS g " + std::to_string(counts.g) + " f " + std::to_string(counts.f) + " R " +
           std::to_string(counts.r) + " gN " + std::to_string(counts.gNorth) + " fN " +
           std::to_string(counts.fNorth) + " gS " + std::to_string(counts.gSouth) + " fS " +
           std::to_string(counts.fSouth);
}

} // namespace detect
