#include "picture_disk.h"

#include "circle_fit.h"
#include "disk_finder.h"

namespace image {

std::optional<PictureDisk> automaticDisk(const Raster& picture, const std::optional<FitsFrame>& frame)
{
    return automaticDisk(PictureBrightness::viewOf(picture), frame);
}

std::optional<PictureDisk> automaticDisk(const PictureBrightness& picture, const std::optional<FitsFrame>& frame)
{
    if (frame && frame->radius)
        return PictureDisk{{frame->centre.x, frame->centre.y, *frame->radius}, DiskSource::Fits, std::nullopt};
    const std::optional<FoundDisk> found = findDisk(picture);
    if (!found)
        return std::nullopt;
    return PictureDisk{found->disk, found->kind == DiskKind::Photo ? DiskSource::FitPhoto : DiskSource::FitDrawing,
                       found->rmsPx};
}

std::optional<PictureDisk> diskThroughLimbPoints(std::span<const PicturePoint> points)
{
    if (points.size() < 3)
        return std::nullopt;
    const std::optional<CircleFit> fit = fitCircle(points);
    if (!fit)
        return std::nullopt;
    return PictureDisk{fit->disk, DiskSource::LimbPoints, fit->rmsPx};
}

} // namespace image
