#pragma once

// The group a new spot most likely belongs to, for the window to propose
// when the observer places a spot.

#include "measurement.h"
#include "picture_view.h"

#include <optional>

namespace measure {

// The number of the group with a spot nearest to `point` on the Sun's
// surface: the least angle at the Sun's centre between the point and any of
// the group's spots on the disk. Distances are taken on the sphere rather
// than in the picture, so that a group foreshortened near the limb is as
// near as it is on the Sun. Of groups equally near, the lower number.
// Nothing when the point is off the disk or no group has a spot on it.
std::optional<int> nearestGroup(const Measurement& measurement, const image::PictureView& view,
                                const image::PicturePoint& point);

} // namespace measure
