/*
 * Builds a PictureDisk from one of three sources: a FITS header that gives the radius, a disk
 * found in the picture by findDisk, or a least-squares fit to points clicked on the limb. Both
 * paths that can yield an ellipse go through diskOfEllipse, which turns the ellipse into the disk
 * seen face on and keeps the ellipse with its centre point. correctionOf and limbScattered only
 * read a disk built here.
 */
#include "picture_disk.h"

#include "circle_fit.h"
#include "disk_finder.h"
#include "ellipse_fit.h"
#include "perspective_centre.h"

#include <algorithm>

namespace image {

namespace {

// What clicking on the limb explains of the points' scatter about a
// circle, and how much better an ellipse must fit them to be taken.
constexpr double clickScatterPx = 1.0;
constexpr double clickScatterPerRadius = 0.0025;
// With a 1000 px radius the click threshold is max(1.0, 2.5) = 2.5 px; a circle RMS of 3 px tries
// the ellipse, which is taken only at RMS 1.5 px or less.
constexpr double ellipseBetter = 0.5;
// For a 500 px radius, an RMS above 5 px counts as scattered.
constexpr double scatteredPerRadius = 0.01;

PictureDisk diskOfEllipse(const Ellipse& e, DiskSource source, double rmsPx, const PictureBrightness* picture)
{
    std::optional<PicturePoint> centre;
    if (picture)
        centre = perspectiveCentre(*picture, e);
    // The ellipse's own centre stands in when there is no picture or the brightness gives no
    // centre.
    const LimbEllipse limb{e, centre.value_or(PicturePoint{e.cx, e.cy})};
    return PictureDisk{faceOnDisk(limb), source, rmsPx, limb};
}

std::optional<PictureDisk> throughLimbPoints(std::span<const PicturePoint> points, const PictureBrightness* picture)
{
    if (points.size() < 3)
        return std::nullopt;
    const std::optional<CircleFit> circle = fitCircle(points);
    if (!circle)
        return std::nullopt;
    // Five points are the fewest that fix a general ellipse.
    if (points.size() >= 5 &&
        circle->rmsPx > std::max(clickScatterPx, clickScatterPerRadius * circle->disk.radius)) {
        if (const auto ellipse = fitEllipse(points); ellipse && ellipse->rmsPx <= ellipseBetter * circle->rmsPx)
            return diskOfEllipse(ellipse->ellipse, DiskSource::LimbPoints, ellipse->rmsPx, picture);
    }
    return PictureDisk{circle->disk, DiskSource::LimbPoints, circle->rmsPx, std::nullopt};
}

} // namespace

std::optional<PictureDisk> automaticDisk(const Raster& picture, const std::optional<FitsFrame>& frame)
{
    return automaticDisk(PictureBrightness::viewOf(picture), frame);
}

std::optional<PictureDisk> automaticDisk(const PictureBrightness& picture, const std::optional<FitsFrame>& frame)
{
    // A header radius wins over any search, and no RMS is set because nothing was fitted.
    if (frame && frame->radius)
        return PictureDisk{{frame->centre.x, frame->centre.y, *frame->radius}, DiskSource::Fits, std::nullopt,
                           std::nullopt};
    const std::optional<FoundDisk> found = findDisk(picture);
    if (!found)
        return std::nullopt;
    const DiskSource source = found->kind == DiskKind::Photo ? DiskSource::FitPhoto : DiskSource::FitDrawing;
    // Only a photo's brightness is passed for the centre; a drawing's ellipse keeps its geometric
    // centre.
    if (found->ellipse)
        return diskOfEllipse(*found->ellipse, source, found->rmsPx,
                             found->kind == DiskKind::Photo ? &picture : nullptr);
    return PictureDisk{found->disk, source, found->rmsPx, std::nullopt};
}

std::optional<PictureDisk> diskThroughLimbPoints(std::span<const PicturePoint> points)
{
    return throughLimbPoints(points, nullptr);
}

std::optional<PictureDisk> diskThroughLimbPoints(std::span<const PicturePoint> points,
                                                 const PictureBrightness& picture)
{
    return throughLimbPoints(points, &picture);
}

std::optional<DiskCorrection> correctionOf(const PictureDisk& disk)
{
    return disk.ellipse ? std::optional(diskCorrection(*disk.ellipse)) : std::nullopt;
}

bool limbScattered(const PictureDisk& disk)
{
    // A disk without an RMS, given or from FITS, never counts as scattered.
    return disk.rmsPx && *disk.rmsPx > scatteredPerRadius * disk.disk.radius;
}

} // namespace image
