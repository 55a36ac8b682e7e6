/*
 * Averages the latitude and CMD of a group's spots that spotPosition places on the disk, and
 * derives the Carrington longitude from the picture's L0.
 */
#include "group_position.h"

namespace measure {

std::optional<GroupPosition> groupPosition(const SunInPicture& sun, const Group& group)
{
    double latSum = 0.0;
    double cmdSum = 0.0;
    int onDisk = 0;
    for (const image::PicturePoint& spot : group.spots)
        if (const std::optional<SpotPosition> p = spotPosition(sun, spot)) {
            latSum += p->latDeg;
            cmdSum += p->cmdDeg;
            ++onDisk;
        }
    if (onDisk == 0)
        return std::nullopt;
    GroupPosition position;
    position.latDeg = latSum / onDisk;
    position.cmdDeg = cmdSum / onDisk;
    // The mean CMD is added to L0 and wrapped: L0 350 and CMD +20 give 10.
    position.carringtonDeg = normalized360(sun.l0Deg + position.cmdDeg);
    position.spotsOnDisk = onDisk;
    return position;
}

} // namespace measure
