#pragma once

// Where celestial north points in a photo or scan, from what the user can
// click in it.

#include "picture_view.h"

#include <optional>

namespace image {

// From a drift: the same sunspot (or limb point) clicked before and after
// the Sun drifted across the picture with the telescope's drive off. The
// sky drifts towards the west, which lies 90 degrees clockwise from north in
// a direct view and counterclockwise in a mirrored one. Nothing when the two
// points coincide.
std::optional<double> northFromDrift(const PicturePoint& before, const PicturePoint& after, bool mirrored);

// From the north mark drawn on a sheet: north is the direction from the
// disk's centre to the mark. Nothing when the mark is the centre.
std::optional<double> northFromMark(const Disk& disk, const PicturePoint& mark);

} // namespace image
