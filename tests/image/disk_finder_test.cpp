// Finding the Sun's disk in pictures made with a known disk: photos of a
// limb-darkened disk with noise, spots and JPEG compression, scanned pencil
// drawings with other marks, pictures with no disk, and pictures that are
// not pictures at all.

#include "disk_finder.h"
#include "jpeg_compression.h"
#include "synthetic_sun.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <tuple>

using namespace image;

namespace {

// Quiet NaN marks a blank sample and infinity an overflowed one; the rows below mix both into
// rasters the finder must get through.
const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Signed errors in pixels, found minus truth, so a positive radius error means the disk was found
// too large; the tests compare their absolute values with the bounds.
struct Errors {
    double cx, cy, radius;
};

// Prints how far the disk found lies from the truth, so that a run shows
// the accuracy reached beside the bound it is held to.
Errors reportErrors(const std::string& name, const FoundDisk& found, const Disk& truth)
{
    const Errors e{found.disk.cx - truth.cx, found.disk.cy - truth.cy, found.disk.radius - truth.radius};
    std::cout << "[ accuracy ] " << name << ": centre " << e.cx << ", " << e.cy << " px, radius " << e.radius
              << " px, rms " << found.rmsPx << " px, " << found.limbPoints << " limb points\n";
    return e;
}

// A photo of a limb-darkened disk, as the tests vary it.
synthetic::Photo photoOf(int width, int height, Disk disk)
{
    // Only the size, the disk and a noise of 4 are set; every other field keeps synthetic::Photo's
    // defaults, which rows override to vary blur, sky, limb darkening or patches.
    synthetic::Photo p;
    p.width = width;
    p.height = height;
    p.disk = disk;
    p.noise = 4.0;
    return p;
}

// The picture is made by a function, so each raster, some 4096 x 4096, is built only when its row
// runs and is released once findDisk returns.
struct PictureRow {
    const char* name;
    std::function<Raster()> make;
    Disk truth;
};

Raster jpeg(const synthetic::Photo& p, int quality)
{
    // Renders the photo and then JPEG-compresses it at the given quality, so the finder sees the
    // block artefacts a camera's file would carry.
    return synthetic::jpegCompressed(synthetic::photo(p), quality);
}

TEST(DiskFinderTest, FindsTheLimbOfAPhotoWithinAThirdOfAPixel)
{
    // Every centre and radius has a fraction, so an answer rounded to whole pixels fails the 0.3
    // px bound. The cut disk reaches 2500.4 + 1200.6 = 3701 past a width of 3000 and 900.1 -
    // 1200.6 = -300.5 above the top.
    const Disk small{600.3, 540.7, 500.2}, large{2050.4, 2040.1, 1990.6}, offCentre{1400.6, 650.2, 812.4},
        cut{2500.4, 900.1, 1200.6}, projected{700.5, 620.25, 540.8}, blankSky{1100.7, 1000.2, 900.9},
        turned{1510.3, 1490.8, 500.6};
    const PictureRow rows[] = {
        {"radius 500, JPEG", [&] { return jpeg(photoOf(1200, 1100, small), 85); }, small},
        {"radius 2000 filling a 4096 picture, JPEG", [&] { return jpeg(photoOf(4096, 4096, large), 85); }, large},
        {"off-centre, spots and faculae at the limb, dust, blurred, JPEG",
         [&] {
             auto p = photoOf(2400, 1600, offCentre);
             p.blur = 1.2;
             p.noise = 6.0;
             // The spot lies exactly one radius above the centre, on the limb, and the next two
             // patches lie about 20.1 and 6.4 px inside it, so they disturb the very edge that is
             // fitted.
             p.patches = {{offCentre.cx, offCentre.cy - 812.4, 25.0, 0.25},  // a spot on the limb
                          {offCentre.cx + 790.0, offCentre.cy + 60.0, 18.0, 0.4},
                          {offCentre.cx - 805.0, offCentre.cy - 40.0, 45.0, 1.15}, // faculae
                          {offCentre.cx - 300.0, offCentre.cy + 200.0, 60.0, 0.85}, // dust
                          {offCentre.cx + 420.0, offCentre.cy + 200.0, 35.0, 0.3}};
             return jpeg(p, 80);
         },
         offCentre},
        // A short exposure: the limb (80) only twice the noise of a pixel.
        {"noisy, the limb twice the noise",
         [&] {
             auto p = photoOf(1200, 1100, small);
             p.noise = 40.0;
             return synthetic::photo(p);
         },
         small},
        // Seeing blurs the limb over more than the sharpest edge's windows.
        {"blurred by seeing, JPEG",
         [&] {
             auto p = photoOf(1200, 1100, small);
             p.blur = 3.5;
             return jpeg(p, 85);
         },
         small},
        {"cut by two of the picture's edges, JPEG", [&] { return jpeg(photoOf(3000, 2000, cut), 85); }, cut},
        // A phone's photo of the projection screen: a grey screen around a
        // dimmer disk, limb darkening of two terms, and the screen's dark
        // frame across the disk's right edge.
        {"projection screen and its frame, two-term limb darkening, JPEG",
         [&] {
             auto p = photoOf(1400, 1250, projected);
             p.sky = 70.0;
             p.centre = 150.0;
             p.u1 = 0.4;
             p.u2 = 0.2;
             p.noise = 5.0;
             Raster r = synthetic::photo(p);
             for (int y = 0; y < r.height; ++y) {
                 // The frame starts at x = int(700.5 + 0.9 × 540.8) = 1187, so the value 25,
                 // darker than the screen's 70, covers the disk's right tenth and its right limb;
                 // the fit must come from the rest.
                 for (int x = static_cast<int>(projected.cx + 0.9 * projected.radius); x < r.width; ++x)
                     r.samples[static_cast<std::size_t>(y) * r.width + x] = 25.0f;
             }
             return synthetic::jpegCompressed(r, 75);
         },
         projected},
        // A FITS image whose pixels off the disk are blank, in its own units.
        {"blank sky, physical units",
         [&] {
             auto p = photoOf(2200, 2048, blankSky);
             p.sky = 0.0;
             p.centre = 42000.0;
             p.noise = 300.0;
             Raster r = synthetic::photo(p);
             for (int y = 0; y < r.height; ++y) {
                 for (int x = 0; x < r.width; ++x) {
                     // Every sample beyond the radius becomes NaN, so the only finite edge left is
                     // the limb itself and there is no sky level to compare the disk with.
                     if (std::hypot(x - blankSky.cx, y - blankSky.cy) > blankSky.radius)
                         r.samples[static_cast<std::size_t>(y) * r.width + x] = nan;
                 }
             }
             return r;
         },
         blankSky},
        // A FITS image turned to have solar north up: blank corners beyond
        // a sky that is bright in the file's units, which the blank samples
        // are darker than.
        {"blank corners around a bright sky",
         [&] {
             auto p = photoOf(3000, 3000, turned);
             p.sky = 12000.0;
             p.centre = 20000.0;
             p.noise = 80.0;
             Raster r = synthetic::photo(p);
             for (int y = 0; y < r.height; ++y) {
                 for (int x = 0; x < r.width; ++x) {
                     // Blanks the outside of a diamond of half-diagonal 1100 about (1500, 1500);
                     // the disk's farthest point in that measure is about 500.6 × √2 + 19.5 ≈ 728
                     // away, so the whole disk and a ring of bright sky stay inside.
                     if (std::fabs(x - 1500.0) + std::fabs(y - 1500.0) > 1100.0)
                         r.samples[static_cast<std::size_t>(y) * r.width + x] = nan;
                 }
             }
             return r;
         },
         turned},
    };
    for (const PictureRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = findDisk(row.make());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->kind, DiskKind::Photo);
        const Errors e = reportErrors(row.name, *found, row.truth);
        EXPECT_LT(std::fabs(e.cx), 0.3);
        EXPECT_LT(std::fabs(e.cy), 0.3);
        EXPECT_LT(std::fabs(e.radius), 0.3);
        // More than 100 limb points shows the fit rests on a long stretch of edge, not on a few
        // points that happened to land near the truth.
        EXPECT_GT(found->limbPoints, 100);
    }
}

// A sheet of A4 scanned at 300 dpi, the disk drawn 150 mm across.
synthetic::Drawing sheetWith(Disk circle, double lineMm)
{
    // A width in millimetres becomes lineMm / 25.4 × 300 px, so 0.3 mm is about 3.5 px and 0.5 mm
    // about 5.9 px.
    synthetic::Drawing d;
    d.width = 2480;
    d.height = 3508;
    d.circle = circle;
    d.lineWidth = lineMm / 25.4 * 300.0;
    d.noise = 4.0;
    d.wobbles = {{3, 1.0, 0.3}, {7, 0.6, 1.1}, {13, 0.3, 2.0}};
    return d;
}

TEST(DiskFinderTest, FindsTheMiddleOfADrawnCircleWithinAPixel)
{
    // Radius 885.8 px is 75 mm at 300 dpi. The low circle reaches 2800.4 + 886.3 = 3686.7, beyond
    // the sheet's 3508 rows, so its bottom is cut off.
    const Disk centred{1240.2, 1500.7, 885.8}, low{1300.6, 2800.4, 886.3};
    const PictureRow rows[] = {
        {"0.3 mm, gappy and wobbly, a cross, labels, spots",
         [&] {
             auto d = sheetWith(centred, 0.3);
             d.gaps = {{30.0, 36.0}, {200.0, 204.0}, {290.0, 291.5}};
             d.strokes = synthetic::cross(centred, 1.08);
             // Each label sits 60 px beyond the line on its side, N above and S below, with E to
             // the left and W to the right of the centre.
             for (const auto& [c, dx, dy] : {std::tuple{'N', 0.0, -1.0}, std::tuple{'E', -1.0, 0.0},
                                             std::tuple{'S', 0.0, 1.0}, std::tuple{'W', 1.0, 0.0}}) {
                 const auto strokes = synthetic::letter(
                     c, {centred.cx + dx * (centred.radius + 60.0), centred.cy + dy * (centred.radius + 60.0)}, 60.0);
                 d.strokes.insert(d.strokes.end(), strokes.begin(), strokes.end());
             }
             // The third spot lies 620 × √2 ≈ 876.8 px from the centre, 9 px inside the line of
             // radius 885.8, so it nearly touches the circle; the other two lie well inside.
             d.spots = {{1500.0, 1300.0, 12.0}, {1000.0, 1800.0, 8.0}, {centred.cx + 620.0, centred.cy - 620.0, 10.0}};
             return synthetic::drawing(d);
         },
         centred},
        {"0.5 mm, darker, JPEG",
         [&] {
             auto d = sheetWith(centred, 0.5);
             d.ink = 90.0;
             d.strokes = synthetic::cross(centred, 0.2);
             return synthetic::jpegCompressed(synthetic::drawing(d), 85);
         },
         centred},
        {"low on the sheet, cut by its edge, a label touching the line",
         [&] {
             auto d = sheetWith(low, 0.4);
             d.ink = 140.0;
             // The letter is placed 25 px left of the circle's leftmost point at 1300.6 - 886.3 =
             // 414.3; at size 50 it reaches the line, and the finder must not take it for part of
             // the circle.
             d.strokes = synthetic::letter('E', {low.cx - low.radius - 25.0, low.cy - 300.0}, 50.0);
             return synthetic::drawing(d);
         },
         low},
    };
    for (const PictureRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = findDisk(row.make());
        ASSERT_TRUE(found);
        // A drawn circle must be reported as a Drawing and is held to 1 px, looser than a photo's
        // 0.3 px.
        EXPECT_EQ(found->kind, DiskKind::Drawing);
        const Errors e = reportErrors(row.name, *found, row.truth);
        EXPECT_LT(std::fabs(e.cx), 1.0);
        EXPECT_LT(std::fabs(e.cy), 1.0);
        EXPECT_LT(std::fabs(e.radius), 1.0);
    }
}

Raster filled(int width, int height, const std::function<float(int, int)>& value)
{
    Raster r{width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            r.samples[static_cast<std::size_t>(y) * width + x] = value(x, y);
    }
    return r;
}

// A bright square on a dark sky, of half the given side, in the middle.
Raster square(int width, int height, int half)
{
    return filled(width, height, [=](int x, int y) {
        // The comparison is strict, so the square spans 2 × half - 1 pixels a side: 499 for half
        // 250.
        return std::abs(x - width / 2) < half && std::abs(y - height / 2) < half ? 200.0f : 10.0f;
    });
}

TEST(DiskFinderTest, APictureWithoutADiskGivesNothing)
{
    const struct {
        const char* name;
        std::function<Raster()> make;
    } rows[] = {
        {"blank", [] { return filled(800, 600, [](int, int) { return 117.0f; }); }},
        {"noise",
         [] {
             // Centre brightness 0 with noise 30: the row must give nothing even though a disk's
             // geometry is set.
             auto p = photoOf(900, 700, {450.0, 350.0, 300.0});
             p.centre = 0.0;
             p.noise = 30.0;
             return synthetic::photo(p);
         }},
        {"a gradient", [] { return filled(1000, 800, [](int x, int y) { return 0.2f * x + 0.05f * y; }); }},
        {"a glow fading from the middle",
         [] {
             return filled(1000, 1000, [](int x, int y) {
                 return static_cast<float>(220.0 * std::exp(-(std::pow(x - 500.0, 2) + std::pow(y - 480.0, 2)) / 2e5));
             });
         }},
        {"a bright square", [] { return square(1000, 800, 250); }},
        {"a large bright square", [] { return square(4000, 3000, 1400); }},
        {"a square drawn on paper",
         [] {
             // The circle is given radius 0 and no wobbles; the four strokes draw a 1600 px square
             // from (400, 800) to (2000, 2400).
             synthetic::Drawing d = sheetWith({1240.0, 1700.0, 0.0}, 0.4);
             d.wobbles.clear();
             d.strokes = {{{400, 800}, {2000, 800}}, {{2000, 800}, {2000, 2400}}, {{2000, 2400}, {400, 2400}},
                          {{400, 2400}, {400, 800}}};
             return synthetic::drawing(d);
         }},
    };
    for (const auto& row : rows) {
        const auto found = findDisk(row.make());
        // The message after << is built only when the expectation fails, that is when found holds
        // a disk, so dereferencing found here is reached only then.
        EXPECT_FALSE(found) << row.name << ": found " << found->disk.cx << ", " << found->disk.cy << ", "
                            << found->disk.radius;
    }
}

// Whatever a raster holds, the finder returns; the units of brightness do
// not matter to it.
TEST(DiskFinderTest, AnyRasterIsSafe)
{
    const Disk disk{150.3, 140.6, 100.2};
    // Scales and shifts every brightness linearly; rows expecting the disk check that such a
    // change of units leaves the found disk within 0.3 px of the same truth.
    const auto photo = [&](double scale, double offset) {
        auto p = photoOf(300, 280, disk);
        Raster r = synthetic::photo(p);
        for (float& v : r.samples)
            v = static_cast<float>(v * scale + offset);
        return r;
    };
    enum class Finds { nothing, theDisk, anything };
    const struct {
        const char* name;
        std::function<Raster()> make;
        Finds finds;
    } rows[] = {
        {"1 x 1", [] { return filled(1, 1, [](int, int) { return 1.0f; }); }, Finds::nothing},
        {"a row", [] { return filled(5000, 1, [](int x, int) { return x % 7 == 0 ? 255.0f : 0.0f; }); },
         Finds::nothing},
        {"a column", [] { return filled(1, 5000, [](int, int y) { return static_cast<float>(y); }); }, Finds::nothing},
        {"7 x 7 with a dot", [] { return filled(7, 7, [](int x, int y) { return x == 3 && y == 3 ? 9.0f : 0.0f; }); },
         Finds::nothing},
        {"fewer samples than pixels", [] { return Raster{100, 100, std::vector<float>(50, 1.0f)}; }, Finds::nothing},
        {"negative size", [] { return Raster{-5, 10, {}}; }, Finds::nothing},
        {"all blank", [] { return filled(400, 300, [](int, int) { return nan; }); }, Finds::nothing},
        {"all infinite", [] { return filled(400, 300, [](int x, int) { return x % 2 ? inf : -inf; }); },
         Finds::nothing},
        {"the extremes of a float",
         [] { return filled(400, 300, [](int x, int y) { return (x * 7 + y * 3) % 5 ? FLT_MAX : -FLT_MAX; }); },
         Finds::nothing},
        {"a disk of the largest floats on the smallest",
         [&] {
             // Inside the disk FLT_MAX and outside -FLT_MAX: their difference overflows a float,
             // so this row accepts either answer.
             return filled(300, 280, [&](int x, int y) {
                 return std::hypot(x - disk.cx, y - disk.cy) < disk.radius ? FLT_MAX : -FLT_MAX;
             });
         },
         Finds::anything},
        {"a disk in units of 1e30", [&] { return photo(1e30, 0.0); }, Finds::theDisk},
        {"a disk in units of 1e-30", [&] { return photo(1e-30, 0.0); }, Finds::theDisk},
        {"a disk far above zero", [&] { return photo(1.0, 1e6); }, Finds::theDisk},
        {"a disk with blank and infinite pixels scattered",
         [&] {
             Raster r = photo(1.0, 0.0);
             // Every 97th sample is spoiled, infinity at even indices and NaN at odd ones,
             // starting with index 0: 866 of the 84,000 samples.
             for (std::size_t i = 0; i < r.samples.size(); i += 97)
                 r.samples[i] = i % 2 ? nan : inf;
             return r;
         },
         Finds::theDisk},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = findDisk(row.make());
        // Rows marked anything are skipped before any check, so for them the test only requires
        // that findDisk returns.
        if (row.finds == Finds::anything)
            continue;
        // ASSERT_EQ ends the whole test on a mismatch, so the rows after one that finds the wrong
        // thing do not run.
        ASSERT_EQ(found.has_value(), row.finds == Finds::theDisk);
        if (!found)
            continue;
        EXPECT_NEAR(found->disk.cx, disk.cx, 0.3);
        EXPECT_NEAR(found->disk.cy, disk.cy, 0.3);
        EXPECT_NEAR(found->disk.radius, disk.radius, 0.3);
    }
}

} // namespace
