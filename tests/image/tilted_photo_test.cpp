// Photos of a projection screen tilted by 30 degrees, taken from ten disk
// diameters away through a true perspective camera (tilted_screen.h), with
// sunspots at known heliographic positions: the limb is found as an
// ellipse, the disk's centre where the perspective put it, and the spots
// read back within 0.3 degree once north is set from the north mark, as an
// observer sets it. The ellipse's centre alone would put them more than a
// degree off.

#include "disk_finder.h"
#include "jpeg_compression.h"
#include "north_helpers.h"
#include "picture_disk.h"
#include "sun_in_picture.h"
#include "sun_orientation.h"
#include "tilted_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

using namespace image;

namespace {

// Where a small dark spot near `near` lies in a picture: the centroid of
// the darkness below the median of a ring about it, within `reach`.
PicturePoint spotCentroid(const Raster& picture, const PicturePoint& near, double reach)
{
    const int cx = static_cast<int>(std::lround(near.x)), cy = static_cast<int>(std::lround(near.y));
    const int ring = static_cast<int>(std::ceil(2.0 * reach));
    std::vector<double> around;
    for (int y = cy - ring; y <= cy + ring; ++y)
        for (int x = cx - ring; x <= cx + ring; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d > 1.5 * reach && d <= 2.0 * reach)
                around.push_back(picture.at(x, y));
        }
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    const double surroundings = around[around.size() / 2];
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (int y = cy - ring; y <= cy + ring; ++y)
        for (int x = cx - ring; x <= cx + ring; ++x) {
            if (std::hypot(x - cx, y - cy) > reach)
                continue;
            const double w = std::max(0.0, 0.85 * surroundings - picture.at(x, y));
            sum += w;
            sx += w * x;
            sy += w * y;
        }
    return {sx / sum, sy / sum};
}

double angleBetween(double a, double b) { return std::remainder(a - b, 360.0); }

// Spots from the disk's centre to r/R 0.9 on both hemispheres and both
// sides of the central meridian.
const Heliographic spots[] = {
    {0.0, 0.0}, {25.0, -40.0}, {-30.0, 50.0}, {12.0, -60.0}, {-18.0, 58.0}, {52.0, 10.0}, {-55.0, -15.0},
};

TEST(TiltedPhotoTest, SpotsOnATiltedScreenReadBackWithinAThirdOfADegree)
{
    const ephemeris::UtcInstant instant{2015, 3, 6, 9, 30, 0.0};
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation(instant);
    const struct {
        const char* name;
        double towardsDeg;
        double noise;
        double gradient;
        int jpegQuality; // 0: none
    } rows[] = {
        {"seen from below", 90.0, 0.0, 0.0, 0},
        {"from the upper left, noisy, the light 10 % stronger on one side", 215.0, 3.0, 0.1, 0},
        {"from the right, JPEG", 0.0, 2.0, 0.0, 85},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The projection on the screen: mirrored, north turned 20 degrees.
        synthetic::TiltedScreen made;
        made.screen.disk = {0.0, 0.0, 100.0};
        const PictureView screen(made.screen.disk, sun.b0, sun.p, 20.0, true);
        for (const Heliographic& spot : spots) {
            const PicturePoint at = *pictureOf(screen, spot);
            made.screen.patches.push_back({at.x, at.y, 1.0, 0.25});
        }
        made.tiltDeg = 30.0;
        made.towardsDeg = row.towardsDeg;
        made.distance = 10.0 * 200.0;
        made.focalPx = 8600.0;
        made.width = 1100;
        made.height = 1000;
        made.noise = row.noise;
        made.gradient = row.gradient;
        Raster photo = synthetic::tiltedScreen(made);
        if (row.jpegQuality > 0)
            photo = synthetic::jpegCompressed(photo, row.jpegQuality);

        const auto disk = automaticDisk(photo, std::nullopt);
        ASSERT_TRUE(disk);
        ASSERT_TRUE(disk->ellipse);
        EXPECT_EQ(disk->source, DiskSource::FitPhoto);
        const Ellipse& e = disk->ellipse->ellipse;
        EXPECT_NEAR(e.b / e.a, std::cos(30.0 * std::numbers::pi / 180.0), 0.005);
        const PicturePoint trueCentre = synthetic::photoPointOf(made, {0.0, 0.0});
        const double centreError = std::hypot(disk->ellipse->sunCentre.x - trueCentre.x,
                                              disk->ellipse->sunCentre.y - trueCentre.y);
        std::cout << "[ accuracy ] " << row.name << ": axes " << e.a << ", " << e.b << " px, rms " << *disk->rmsPx
                  << " px, the disk's centre " << centreError << " px off ("
                  << std::hypot(e.cx - trueCentre.x, e.cy - trueCentre.y) << " px for the ellipse's)\n";
        EXPECT_LT(centreError, 0.002 * e.a);

        // North from the north mark drawn on the screen beyond the limb.
        const PicturePoint north = unitTowards(skyDirectionDeg(screen, 0.0));
        const PicturePoint mark = synthetic::photoPointOf(made, {120.0 * north.x, 120.0 * north.y});
        const auto read = [&](const std::optional<DiskCorrection>& correction) {
            const PictureView faceOn(disk->disk, 0.0, 0.0, 0.0, true, meanEarthDistance, correction);
            SkyOrientation sky;
            sky.northDeg = *northFromMark(disk->disk, faceOnPoint(faceOn, mark));
            sky.mirrored = true;
            const SunInPicture in = sunInPicture(disk->disk, std::nullopt, sky, instant, sun, correction);
            double worst = 0.0;
            for (const Heliographic& spot : spots) {
                const PicturePoint drawn = synthetic::photoPointOf(made, *pictureOf(screen, spot));
                const auto got = heliographicAt(in.view, spotCentroid(photo, drawn, 5.0));
                if (!got)
                    return 180.0;
                worst = std::max({worst, std::fabs(got->latDeg - spot.latDeg),
                                  std::fabs(angleBetween(got->lonDeg, spot.lonDeg))});
            }
            return worst;
        };
        const double corrected = read(correctionOf(*disk));
        const double affine = read(diskCorrection({e, {e.cx, e.cy}}));
        std::cout << "[ accuracy ] " << row.name << ": worst position " << corrected << " degree (" << affine
                  << " with the ellipse's centre)\n";
        EXPECT_LT(corrected, 0.3);
        EXPECT_GT(affine, 0.6);
    }
}

} // namespace
