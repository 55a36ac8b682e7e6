#pragma once

// Where a group of spots lies on the Sun: the mean position of its spots on
// the disk, as the measuring table shows it and the observer's log keeps it.

#include "measurement.h"
#include "spot_position.h"

#include <optional>

namespace measure {

// A group's position, in degrees, and its spots on the disk:
//   latDeg         mean latitude of its spots on the disk
//   cmdDeg         mean longitude from the central meridian of those spots
//   carringtonDeg  L0 + cmdDeg, 0 <= value < 360
//   spotsOnDisk    how many of its spots lie on the disk (at least 1)
struct GroupPosition {
    double latDeg = 0.0;
    double cmdDeg = 0.0;
    double carringtonDeg = 0.0;
    int spotsOnDisk = 0;
};

// Nothing when none of the group's spots lies on the disk.
std::optional<GroupPosition> groupPosition(const SunInPicture& sun, const Group& group);

} // namespace measure
