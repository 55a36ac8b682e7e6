#include "spot_detector.h"

#include "dark_regions.h"
#include "limb_blur.h"
#include "quiet_sun.h"
#include "spot_groups.h"
#include "spot_measurement.h"
#include "spot_split.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace detect {

namespace {

// The smallest disk searched, pixels of radius.
constexpr double smallestDisk = 10.0;
// The limb's part left out: this share of the radius, or this many pixels
// where that is more.
constexpr double limbShare = 0.015;
constexpr double limbPixels = 2.0;
// The smoothing over 3 x 3 pixels takes white noise down to this share; it
// is used only where the quiet Sun's scatter would otherwise reach the seed
// level within six times itself, as it blurs spots of a pixel or two.
constexpr double smoothedNoise = 0.375;
constexpr double seedMargin = 6.0;
// How much deeper than the saddle between them a second umbra in a core
// must reach, at least (or five times the scatter): a JPEG's blocks inside
// a dark umbra reach a few hundredths, more than in the quiet Sun where the
// scatter is measured.
constexpr double leastDepth = 0.1;
// The dark pixels are kept down to this contrast (or three times the
// smoothed scatter below 1, where that lies deeper, but not below
// penumbraLevel), so that a spot's outline can be drawn at its own level.
constexpr float keptLevel = 0.95f;
// A spot, however small, is blurred: at least this share of the pixels
// that a point's blur darkens by half its depth or more are so dark.
constexpr double blurredShare = 0.5;
// The blur assumed where the limb does not show it, pixels: an
// observatory's picture blanked just beyond the limb, as sharp as such
// pictures are. And the smoothing's own (the 3 x 3 binomial's variance is
// 0.5 pixel squared).
constexpr double unknownBlur = 0.5;
constexpr double smoothingVariance = 0.5;

// Whether a region is as wide as the picture's blur makes the smallest
// spot: a point darkened by a Gaussian of `blur` pixels is half its depth
// dark over 2 pi ln 2 blur^2 pixels, and a region holds at least
// blurredShare of that (a pixel at least) at half its darkest's depth.
// Single dark pixels of noise, or a sensor's dead pixels, are narrower.
bool wideAsBlur(const DarkPixels& dark, const DarkRegion& region, double blur)
{
    const double least = std::max(1.0, blurredShare * 2.0 * M_PI * std::log(2.0) * blur * blur);
    const float half = 0.5f * (1.0f + region.darkest);
    std::size_t count = 0;
    for (const std::size_t k : region.runs) {
        const Run& run = dark.runs[k];
        for (int x = run.x0; x <= run.x1; ++x)
            count += dark.contrast[run.first + static_cast<std::size_t>(x - run.x0)] <= half ? 1 : 0;
    }
    return static_cast<double>(count) >= least;
}

// The pixels of one spot of a region, as a raster of their own.
RegionPatch spotPatch(const RegionPatch& region, const std::vector<std::size_t>& pixels)
{
    int i0 = region.width, j0 = region.height, i1 = -1, j1 = -1;
    for (const std::size_t p : pixels) {
        const int i = static_cast<int>(p % region.width), j = static_cast<int>(p / region.width);
        i0 = std::min(i0, i);
        i1 = std::max(i1, i);
        j0 = std::min(j0, j);
        j1 = std::max(j1, j);
    }
    RegionPatch spot;
    spot.x0 = region.x0 + i0;
    spot.y0 = region.y0 + j0;
    spot.width = i1 - i0 + 1;
    spot.height = j1 - j0 + 1;
    spot.contrast.assign(static_cast<std::size_t>(spot.width) * spot.height, std::numeric_limits<float>::infinity());
    for (const std::size_t p : pixels) {
        const int i = static_cast<int>(p % region.width) - i0, j = static_cast<int>(p / region.width) - j0;
        spot.contrast[static_cast<std::size_t>(j) * spot.width + i] = region.contrast[p];
    }
    return spot;
}

} // namespace

Detection detectSpots(const image::PictureBrightness& picture, const measure::SunInPicture& sun)
{
    const image::Disk& disk = sun.view.disk;
    if (!(disk.radius >= smallestDisk) || !std::isfinite(disk.radius) || !std::isfinite(disk.cx) ||
        !std::isfinite(disk.cy))
        return {};
    const double reach = 1.0 - std::max(limbShare, limbPixels / disk.radius);
    const std::optional<QuietSun> quiet = QuietSun::fit(picture, disk, reach);
    if (!quiet)
        return {};

    const bool smooth = seedMargin * quiet->scatter() > 1.0 - seedLevel;
    const double noise = (smooth ? smoothedNoise : 1.0) * quiet->scatter();
    // The blur that the spots' edges have: the picture's, measured on the
    // limb, and the smoothing's.
    const double blur = std::sqrt(std::pow(limbBlur(picture, disk).value_or(unknownBlur), 2) +
                                  (smooth ? smoothingVariance : 0.0));
    const float seed = std::min(seedLevel, static_cast<float>(1.0 - seedMargin * noise));
    const float kept = std::clamp(static_cast<float>(1.0 - 3.0 * noise), penumbraLevel, keptLevel);
    const float depth = static_cast<float>(std::max(leastDepth, 5.0 * noise));
    const double onDisk = M_PI * std::pow(reach * disk.radius, 2);
    const double inPicture = (quiet->lastColumn() - quiet->firstColumn() + 1.0) *
                             (quiet->lastRow() - quiet->firstRow() + 1.0);
    const DarkPixels dark =
        darkPixels(picture, *quiet, kept, smooth, static_cast<std::size_t>(0.25 * std::min(onDisk, inPicture)) + 16);
    if (dark.overflowed) {
        Detection none;
        none.scatter = quiet->scatter();
        none.overwhelmed = true;
        return none;
    }

    std::vector<DetectedSpot> found;
    for (const DarkRegion& region : connectedRegions(dark)) {
        if (region.darkest > seed || !wideAsBlur(dark, region, blur))
            continue;
        const RegionPatch patch = patchOf(dark, region);
        const float coreLevel = std::max(umbraLevel, 0.5f * (region.darkest + penumbraLevel));
        const SpotSplit split = splitIntoSpots(patch, coreLevel, depth);
        std::vector<std::vector<std::size_t>> pixelsOf(static_cast<std::size_t>(split.spots));
        std::vector<std::size_t> darkestOf(static_cast<std::size_t>(split.spots), 0);
        for (std::size_t p = 0; p < split.spotOf.size(); ++p) {
            if (split.spotOf[p] < 0)
                continue;
            const std::size_t s = static_cast<std::size_t>(split.spotOf[p]);
            if (pixelsOf[s].empty() || patch.contrast[p] < patch.contrast[darkestOf[s]])
                darkestOf[s] = p;
            pixelsOf[s].push_back(p);
        }
        for (std::size_t s = 0; s < pixelsOf.size(); ++s) {
            const RegionPatch spot = spotPatch(patch, pixelsOf[s]);
            const int i = static_cast<int>(darkestOf[s] % patch.width) - (spot.x0 - patch.x0);
            const int j = static_cast<int>(darkestOf[s] / patch.width) - (spot.y0 - patch.y0);
            if (std::optional<DetectedSpot> measured = measureSpot(
                    picture, *quiet, spot, static_cast<std::size_t>(j) * spot.width + i, blur, sun))
                found.push_back(std::move(*measured));
        }
    }
    Detection detection = gatheredIntoGroups(std::move(found));
    detection.scatter = quiet->scatter();
    detection.blur = blur;
    return detection;
}

} // namespace detect
