#pragma once

// Where celestial north points in a photo or scan, from what the user can
// click in it.

#include "picture_view.h"

#include <optional>

namespace image {

// Where north points, from a drift.
//
// Given:
//   before, after  PicturePoint  the same sunspot (or limb point) clicked
//                                before and after the Sun drifted across
//                                the picture with the telescope's drive
//                                off, picture pixels
//   mirrored       bool          whether the picture is mirrored
//
// Returned (function value):
//   the direction of celestial north, degrees counterclockwise from up;
//   nothing when the two points coincide
//
// Notes:
//   The sky drifts towards the west, which lies 90 degrees clockwise from
//   north in a direct view and counterclockwise in a mirrored one.
std::optional<double> northFromDrift(const PicturePoint& before, const PicturePoint& after, bool mirrored);

// Where north points, from the north mark drawn on a sheet.
//
// Given:
//   disk  Disk          the disk's centre, picture pixels
//   mark  PicturePoint  the mark, picture pixels
//
// Returned (function value):
//   the direction from the disk's centre to the mark, degrees
//   counterclockwise from up; nothing when the mark is the centre
std::optional<double> northFromMark(const Disk& disk, const PicturePoint& mark);

} // namespace image
