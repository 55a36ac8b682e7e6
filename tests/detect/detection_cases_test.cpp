// The detector on small made pictures, each with one thing it must get
// right: what is not a spot (dust, faculae, noise, a flat disk, a dead
// pixel), a penumbra holding two umbrae, the limb left out, and proposals
// that count as the same measurement.

#include "day_counts.h"
#include "jpeg_compression.h"
#include "spot_detector.h"
#include "spotted_sun.h"

#include <gtest/gtest.h>

namespace {

// A disk of 250 pixels' radius, seen straight on, a little noisy and
// blurred, as the rows change it.
spotted::Picture plainDay()
{
    spotted::Picture p;
    p.width = p.height = 600;
    p.view.disk = {300.4, 299.7, 250.0};
    p.view.b0Deg = 3.0;
    p.blur = 1.0;
    p.noise = 2.0;
    return p;
}

spotted::Spot spot(double lat, double lon, double umbraMsh, double penumbraMsh, int group = 0)
{
    spotted::Spot s;
    s.centre = {lat, lon};
    s.umbraMsh = umbraMsh;
    s.penumbraMsh = penumbraMsh;
    s.group = group;
    return s;
}

TEST(DetectionCasesTest, WhatIsAndIsNotASpot)
{
    const struct {
        const char* name;
        spotted::Picture (*made)();
        int jpegQuality; // 0: rounded to 8 bits
        std::size_t spots;
        std::size_t groups;
    } rows[] = {
        {"a clean disk", [] { return plainDay(); }, 0, 0, 0},
        {"shadows of dust, 5 % deep, on the disk",
         [] {
             spotted::Picture p = plainDay();
             p.dust = {{{250, 260}, 6, 14, 0.05}, {{380, 200}, 10, 30, 0.05}, {{200, 420}, 4, 9, 0.05}};
             return p;
         },
         0, 0, 0},
        {"faculae near the limb",
         [] {
             spotted::Picture p = plainDay();
             p.faculae = {{{20, 60}, 4, 0.3}, {{-15, -70}, 3, 0.3}};
             return p;
         },
         0, 0, 0},
        {"a flat disk without limb darkening",
         [] {
             spotted::Picture p = plainDay();
             p.u1 = 0.0;
             return p;
         },
         0, 0, 0},
        {"noise of 5 % of the centre's light in every pixel",
         [] {
             spotted::Picture p = plainDay();
             p.noise = 10.0;
             return p;
         },
         0, 0, 0},
        {"a JPEG of quality 40", [] { return plainDay(); }, 40, 0, 0},
        {"the limb's outer 1.5 % is left out, a spot just inside it is not",
         [] {
             spotted::Picture p = plainDay();
             // r/R 0.995 and 0.96 on the equator.
             p.spots = {spot(0, 84.3, 40, 0), spot(-3, 70, 40, 0)};
             return p;
         },
         0, 1, 1},
        {"two umbrae in one penumbra are two spots of one group",
         [] {
             spotted::Picture p = plainDay();
             p.spots = {spot(10, 0, 40, 250), spot(10, 2.0, 40, 250)};
             return p;
         },
         0, 2, 1},
        {"a pore and a spot with penumbra 20 degrees apart are two groups",
         [] {
             spotted::Picture p = plainDay();
             p.spots = {spot(-15, -10, 30, 0), spot(-15, 10, 60, 300)};
             return p;
         },
         80, 2, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const spotted::Picture made = row.made();
        const image::Raster light = spotted::render(made);
        const image::Raster picture =
            row.jpegQuality > 0 ? synthetic::jpegCompressed(light, row.jpegQuality) : spotted::rounded(light);
        const detect::Detection found =
            detect::detectSpots(image::PictureBrightness::viewOf(picture), {made.view, 0.0, 2100.0});
        EXPECT_EQ(found.spots.size(), row.spots);
        EXPECT_EQ(found.groups.size(), row.groups);
        EXPECT_FALSE(found.overwhelmed);
    }
}

// A sensor's dead pixel is sharper than any spot the blur lets through.
TEST(DetectionCasesTest, ADeadPixelIsNoSpot)
{
    spotted::Picture made = plainDay();
    made.blur = 1.5;
    image::Raster picture = spotted::rounded(spotted::render(made));
    picture.samples[static_cast<std::size_t>(250) * picture.width + 320] = 0.0f;
    const detect::Detection found =
        detect::detectSpots(image::PictureBrightness::viewOf(picture), {made.view, 0.0, 2100.0});
    EXPECT_TRUE(found.spots.empty());
}

// The proposals, accepted as they are, are the measurement the window
// would keep: its counts are the detection's groups and spots, by the
// hemisphere of each group.
TEST(DetectionCasesTest, ProposalsCountAsTheirMeasurement)
{
    spotted::Picture made = plainDay();
    made.spots = {spot(12, -20, 40, 200, 0), spot(13, -16, 10, 0, 0), spot(-8, 30, 60, 300, 1),
                  spot(-20, -40, 20, 0, 2)};
    const image::Raster picture = spotted::rounded(spotted::render(made));
    const measure::SunInPicture sun{made.view, 40.0, 2100.9};
    const detect::Detection found = detect::detectSpots(image::PictureBrightness::viewOf(picture), sun);
    ASSERT_EQ(found.spots.size(), 4u);
    ASSERT_EQ(found.groups.size(), 3u);
    const measure::Measurement proposed = detect::proposedMeasurement(found);
    EXPECT_EQ(measure::dayCounts(proposed, made.view), (measure::DayCounts{3, 4, 34, 1, 2, 2, 2}));
    for (const detect::DetectedGroup& group : found.groups) {
        SCOPED_TRACE(group.number);
        const measure::Group* kept = proposed.group(group.number);
        ASSERT_TRUE(kept);
        ASSERT_EQ(kept->spots.size(), group.spots.size());
        for (std::size_t k = 0; k < group.spots.size(); ++k) {
            EXPECT_EQ(found.spots[group.spots[k]].group, group.number);
            EXPECT_DOUBLE_EQ(kept->spots[k].x, found.spots[group.spots[k]].centre.x);
        }
    }
    // Numbered east to west.
    EXPECT_LT(found.groups[0].cmdDeg, found.groups[1].cmdDeg);
    EXPECT_LT(found.groups[1].cmdDeg, found.groups[2].cmdDeg);
}

} // namespace
