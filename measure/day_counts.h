#pragma once

// The day's counts of a measurement, as the sunspot networks collect them
// per observation: the groups g, the spots f and the relative number
// R = 10 g + f, and g and f for each hemisphere.

#include "measurement.h"
#include "picture_view.h"

namespace measure {

// What is counted: the spots that lie on the disk, and the groups that have
// at least one of them. A spot off the disk (the disk was set anew after it
// was placed) has no position and is left out of every count, and so is a
// group with none of its spots on the disk: the counts always satisfy
// g = gNorth + gSouth and f = fNorth + fSouth.
//
// A group's hemisphere is that of the mean latitude of its spots on the
// disk, and all its spots count in that hemisphere. A mean latitude of
// exactly 0 counts as northern, as a location on the equator reads N00.
struct DayCounts {
    int g = 0;
    int f = 0;
    int r = 0;
    int gNorth = 0;
    int gSouth = 0;
    int fNorth = 0;
    int fSouth = 0;

    bool operator==(const DayCounts&) const = default;
};

DayCounts dayCounts(const Measurement& measurement, const image::PictureView& view);

} // namespace measure
