// The detector on pictures made with known spots (spotted_sun.h): how many
// of the spots it finds, how many of its detections are false, whether it
// groups them as they were made, and how well it measures their areas, over
// a set of pictures of active days (limb darkening, seeing's blur, noise,
// JPEG compression, dust shadows, faculae). It prints what it reached.

#include "detection_score.h"
#include "disk_finder.h"
#include "jpeg_compression.h"
#include "spot_detector.h"
#include "spotted_sun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The picture as the detector gets it: rounded to 8 bits, every other one
// compressed as a JPEG, its disk found by the disk finder, its orientation
// known.
detect::Detection detectOn(const spotted::Picture& made, int jpegQuality)
{
    const image::Raster light = spotted::render(made);
    const image::Raster picture = jpegQuality > 0 ? synthetic::jpegCompressed(light, jpegQuality) : spotted::rounded(light);
    const std::optional<image::FoundDisk> found = image::findDisk(picture);
    if (!found) {
        ADD_FAILURE() << "no disk found";
        return {};
    }
    measure::SunInPicture sun;
    sun.view = made.view;
    sun.view.disk = found->disk;
    sun.l0Deg = 100.0;
    return detect::detectSpots(image::PictureBrightness::viewOf(picture), sun);
}

TEST(DetectionFiguresTest, ActiveDaysFoundGroupedAndMeasured)
{
    constexpr int pictures = 10;
    int trueSpots = 0, found = 0, detections = 0, falseOnes = 0, groupsRight = 0, penumbraAgreed = 0;
    double worstTotal = 0.0, worstLarge = 0.0;
    std::vector<double> ratios;
    for (int k = 1; k <= pictures; ++k) {
        const spotted::Picture made = spotted::activeDay(static_cast<std::uint64_t>(k));
        const int quality = k % 2 == 0 ? 75 + (k * 7) % 18 : 0;
        const detect::Detection detection = detectOn(made, quality);
        const spotted::Score s = spotted::score(made, detection);
        const double total = s.foundArea / s.trueArea - 1.0;
        std::printf("picture %2d: %2d spots, found %2d, detections %2d, false %d, groups %s, total area %+.1f %%%s\n", k,
                    s.trueSpots, s.found, s.detections, s.falseOnes, s.groupsRight ? "right" : "wrong", 100.0 * total,
                    quality > 0 ? " (JPEG)" : "");
        trueSpots += s.trueSpots;
        found += s.found;
        detections += s.detections;
        falseOnes += s.falseOnes;
        groupsRight += s.groupsRight ? 1 : 0;
        penumbraAgreed += s.penumbraAgreed;
        worstTotal = std::max(worstTotal, std::fabs(total));
        EXPECT_LE(std::fabs(total), 0.10) << "picture " << k;
        for (const double r : s.largeSpotRatios) {
            worstLarge = std::max(worstLarge, std::fabs(r - 1.0));
            EXPECT_NEAR(r, 1.0, 0.20) << "picture " << k;
            ratios.push_back(r);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("found %d of %d spots (%.1f %%); %d of %d detections false (%.1f %%); groups right on %d of %d "
                "pictures; penumbra told right on %d of %d found; total area within %.1f %%; %zu spots with "
                "penumbra of 30 MSH or more within %.1f %% (median ratio %.3f)\n",
                found, trueSpots, 100.0 * found / trueSpots, falseOnes, detections, 100.0 * falseOnes / detections,
                groupsRight, pictures, penumbraAgreed, found, 100.0 * worstTotal, ratios.size(), 100.0 * worstLarge,
                ratios.empty() ? 0.0 : ratios[ratios.size() / 2]);
    EXPECT_GE(found, 0.95 * trueSpots);
    EXPECT_LE(falseOnes, 0.02 * detections);
    EXPECT_GE(groupsRight, 0.8 * pictures);
}

} // namespace
