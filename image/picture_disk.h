#pragma once

// The Sun's disk in a picture and where it came from: given by the user,
// from a FITS header, found in the picture, or fitted to points the user
// clicked on the limb.

#include "fits_frame.h"
#include "picture_view.h"
#include "picture_brightness.h"
#include "picture_sources.h"
#include "raster.h"

#include <optional>
#include <span>

namespace image {

struct PictureDisk {
    Disk disk;
    DiskSource source = DiskSource::Given;
    // The root mean square of the limb points' distances from the circle,
    // pixels; for a fitted disk only.
    std::optional<double> rmsPx;
};

// The disk as a FITS header with helioprojective axes defines it, when it
// gives the Sun's radius; otherwise found in the picture. Nothing when no
// disk is found.
std::optional<PictureDisk> automaticDisk(const Raster& picture, const std::optional<FitsFrame>& frame);
std::optional<PictureDisk> automaticDisk(const PictureBrightness& picture, const std::optional<FitsFrame>& frame);

// The circle through points on the limb (least squares); nothing for fewer
// than three points or points on a line.
std::optional<PictureDisk> diskThroughLimbPoints(std::span<const PicturePoint> points);

} // namespace image
