#pragma once

// The Sun's disk in a picture and where it came from: given by the user,
// from a FITS header, found in the picture, or fitted to points the user
// clicked on the limb.

#include "disk_plane.h"
#include "fits_frame.h"
#include "picture_view.h"
#include "picture_brightness.h"
#include "picture_sources.h"
#include "raster.h"

#include <optional>
#include <span>

namespace image {

struct PictureDisk {
    // The disk; for a limb that is an ellipse, the disk seen face on (the
    // ellipse's centre and major semi-axis, see disk_plane.h).
    Disk disk;
    DiskSource source = DiskSource::Given;
    // The root mean square of the limb points' distances from the circle,
    // or the ellipse, pixels; for a fitted disk only.
    std::optional<double> rmsPx;
    // A limb that is an ellipse, and the point that shows the disk's centre.
    std::optional<LimbEllipse> ellipse = {};
};

// The disk as a FITS header with helioprojective axes defines it, when it
// gives the Sun's radius; otherwise found in the picture. A photo's limb
// found as an ellipse gets the disk's centre from the brightness where the
// brightness tells it (see perspectiveCentre), else the ellipse's centre.
// Nothing when no disk is found.
std::optional<PictureDisk> automaticDisk(const Raster& picture, const std::optional<FitsFrame>& frame);
std::optional<PictureDisk> automaticDisk(const PictureBrightness& picture, const std::optional<FitsFrame>& frame);

// The disk through points on the limb (least squares): the circle through
// three or four; through five and more the ellipse, where the circle
// leaves them farther from it than clicking explains (RMS more than 1 pixel
// and 0.25 % of the radius) and the ellipse fits them at least twice as
// well, with its centre as automaticDisk takes it from `picture` (without a
// picture, the ellipse's centre). Nothing for fewer than three points or
// points on a line.
std::optional<PictureDisk> diskThroughLimbPoints(std::span<const PicturePoint> points);
std::optional<PictureDisk> diskThroughLimbPoints(std::span<const PicturePoint> points,
                                                 const PictureBrightness& picture);

// The correction of a disk whose limb is an ellipse; nothing for a circle.
std::optional<DiskCorrection> correctionOf(const PictureDisk& disk);

// Whether a fitted disk's limb points scatter about it by more than 1 % of
// its radius (RMS): points clicked off the limb, or a limb that is no
// circle and was fitted with one.
bool limbScattered(const PictureDisk& disk);

} // namespace image
