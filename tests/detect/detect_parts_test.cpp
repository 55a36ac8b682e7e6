// The detector's parts against truths of their own: the area a pixel shows
// summed over round patches of the sphere, outlines of pixel sets, the blur
// read on a made limb, the white-light check of observatories' headers, and
// the groups and classes of spots placed by hand.

#include "limb_blur.h"
#include "outline.h"
#include "spot_groups.h"
#include "spotted_sun.h"
#include "surface_area.h"
#include "white_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double degree = std::numbers::pi / 180.0;

double arcDeg(const image::Heliographic& a, const image::Heliographic& b)
{
    const double c = std::sin(a.latDeg * degree) * std::sin(b.latDeg * degree) +
                     std::cos(a.latDeg * degree) * std::cos(b.latDeg * degree) * std::cos((a.lonDeg - b.lonDeg) * degree);
    return std::acos(std::clamp(c, -1.0, 1.0)) / degree;
}

// Summed over the pixels whose centres show a point of a cap of the sphere,
// the pixels' areas make the cap's, 1e6 (1 - cos radius) MSH, in the
// picture's perspective wherever the cap lies; the disk's centre is the
// only place where 1/mu is 1. Pixels are a fifth of a degree at the centre,
// so the outline's pixels blur the sum by about a per cent.
TEST(DetectPartsTest, PixelAreasMakeTheAreaOfACapOfTheSphere)
{
    const struct {
        const char* name;
        image::PictureView view;
        image::Heliographic centre;
    } rows[] = {
        {"at the disk's centre", {{1000, 1000, 800}, 0.0, 0.0, 0.0, false, 215.0}, {0.0, 0.0}},
        {"at mu = 0.5, tilted and turned", {{1000, 1000, 800}, 6.5, -20.0, 35.0, false, 215.0}, {10.0, 58.0}},
        {"at mu = 0.3, mirrored", {{1000, 1000, 800}, -7.0, 15.0, 200.0, true, 215.0}, {-30.0, -67.0}},
        {"seen from near the Sun", {{1000, 1000, 800}, 3.0, 0.0, 0.0, false, 20.0}, {20.0, 40.0}},
    };
    const double radiusDeg = 4.0;
    const double expected = 1e6 * (1.0 - std::cos(radiusDeg * degree));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The cap lies within its angular radius (and a margin) of its
        // centre's place in the picture.
        const image::PicturePoint at = *image::pictureOf(row.view, row.centre);
        const int reach = static_cast<int>(row.view.disk.radius * radiusDeg * degree * 1.2) + 3;
        double sum = 0.0;
        for (int y = int(at.y) - reach; y <= int(at.y) + reach; ++y)
            for (int x = int(at.x) - reach; x <= int(at.x) + reach; ++x) {
                const auto h = image::heliographicAt(row.view, {double(x), double(y)});
                if (h && arcDeg(*h, row.centre) <= radiusDeg)
                    sum += detect::pixelAreaMsh(row.view, {double(x), double(y)});
            }
        EXPECT_NEAR(sum / expected, 1.0, 0.012);
    }
    EXPECT_EQ(detect::pixelAreaMsh(rows[0].view, {1000.0 + 801.0, 1000.0}), 0.0) << "off the disk";
    EXPECT_NEAR(detect::capRadiusDeg(expected), radiusDeg, 1e-9);
}

// The outline of a set of pixels encloses exactly their squares (and the
// holes among them); pixels touching by a corner stay on one outline.
TEST(DetectPartsTest, OutlinesEncloseThePixels)
{
    const struct {
        const char* name;
        std::vector<std::string> rows; // '#' the spot's pixels
        double area;                   // squares enclosed
        std::size_t corners;
    } shapes[] = {
        {"one pixel", {"#"}, 1, 4},
        {"an L", {"#.", "##"}, 3, 6},
        {"two pixels touching by a corner", {"#.", ".#"}, 2, 8},
        {"a ring encloses its hole", {"###", "#.#", "###"}, 9, 4},
        {"a staircase", {"#..", "##.", "###"}, 6, 8},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const auto holds = [&](int i, int j) {
            return j >= 0 && j < int(shape.rows.size()) && i >= 0 && i < int(shape.rows[j].size()) &&
                   shape.rows[j][i] == '#';
        };
        const std::vector<image::PicturePoint> polygon = detect::outlineOf(holds, 0, 0, 10, 20);
        double twice = 0.0;
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            const image::PicturePoint& a = polygon[k];
            const image::PicturePoint& b = polygon[(k + 1) % polygon.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        // Clockwise as shown, y down: a positive area in these axes.
        EXPECT_DOUBLE_EQ(0.5 * twice, shape.area);
        EXPECT_EQ(polygon.size(), shape.corners);
        EXPECT_DOUBLE_EQ(polygon.front().x, 9.5);
        EXPECT_DOUBLE_EQ(polygon.front().y, 19.5);
    }
}

// The blur read on the limb of made photos: disks of 100 and 700 pixels,
// blurred by Gaussians of 0.5 to 3 pixels, with noise. A pixel's own width
// (a variance of 1/12 pixel squared) blurs its edges too.
TEST(DetectPartsTest, LimbBlurIsTheGaussianThatBlurredIt)
{
    for (const double radius : {100.0, 700.0})
        for (const double blur : {0.5, 1.0, 2.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", blur " << blur);
            spotted::Picture made;
            made.width = made.height = static_cast<int>(2 * radius + 80);
            made.view.disk = {radius + 40.3, radius + 39.6, radius};
            made.blur = blur;
            made.noise = 2.0;
            const image::Raster picture = spotted::render(made);
            const std::optional<double> found =
                detect::limbBlur(image::PictureBrightness::viewOf(picture), made.view.disk);
            ASSERT_TRUE(found);
            EXPECT_NEAR(*found, std::sqrt(blur * blur + 1.0 / 12.0), 0.2);
        }
    const image::Raster flat{64, 64, std::vector<float>(64 * 64, 100.0f)};
    EXPECT_FALSE(detect::limbBlur(image::PictureBrightness::viewOf(flat), {32, 32, 20})) << "no edge";
}

// Headers as observatories write them (the keywords of SunPy's test
// headers of each instrument), and a photo's, which says nothing.
TEST(DetectPartsTest, WhiteLightIsToldFromMagnetogramsAndUltraviolet)
{
    const auto header = [](std::optional<double> wavelnth, std::optional<std::string> waveunit,
                           std::optional<std::string> content, std::optional<std::string> telescop,
                           std::optional<std::string> instrume) {
        image::FitsHeader h;
        h.wavelnth = wavelnth;
        h.waveunit = waveunit;
        h.content = content;
        h.telescop = telescop;
        h.instrume = instrume;
        return h;
    };
    using detect::NotWhiteLight;
    const struct {
        const char* name;
        image::FitsHeader header;
        std::optional<NotWhiteLight> refused;
        const char* keyword;
    } rows[] = {
        {"a photo's header says nothing", {}, std::nullopt, ""},
        {"HMI continuum", header(6173.0, "", "CONTINUUM INTENSITY", "SDO/HMI", "HMI_FRONT2"), std::nullopt, ""},
        {"MDI continuum", header(6768.0, {}, "MDI Full Disk Intensity Continuum", "SOHO", "MDI"), std::nullopt, ""},
        {"HMI magnetogram, at the continuum's wavelength",
         header(6173.0, "", "MAGNETOGRAM", "SDO/HMI", "HMI_FRONT2"), NotWhiteLight::Magnetogram, "CONTENT"},
        {"MDI magnetogram", header(6768.0, {}, "MDI Full Disk 96m Magnetogram", "SOHO", {}),
         NotWhiteLight::Magnetogram, "CONTENT"},
        {"HMI dopplergram", header(6173.0, {}, "DOPPLERGRAM", "SDO/HMI", {}), NotWhiteLight::Dopplergram, "CONTENT"},
        {"a synoptic chart of the field", header(6173.0, {}, "Carrington Synoptic Chart Of Br Field", "SDO/HMI", {}),
         NotWhiteLight::SynopticChart, "CONTENT"},
        {"AIA 171 in angstroms", header(171.0, "angstrom", {}, "SDO/AIA", "AIA_3"),
         NotWhiteLight::ExtremeUltraviolet, "WAVELNTH"},
        {"AIA 1600 without a unit is angstroms", header(1600.0, {}, {}, "SDO/AIA", {}), NotWhiteLight::Ultraviolet,
         "WAVELNTH"},
        {"AIA 4500 is white light", header(4500.0, "angstrom", {}, "SDO/AIA", {}), std::nullopt, ""},
        {"EIT 171 without a unit", header(171.0, {}, {}, "SOHO", "EIT"), NotWhiteLight::ExtremeUltraviolet,
         "WAVELNTH"},
        {"SWAP 174 in Angstrom", header(174.0, "Angstrom", {}, "PROBA2", "SWAP"), NotWhiteLight::ExtremeUltraviolet,
         "WAVELNTH"},
        {"H-alpha in nanometres is visible", header(656.3, "nm", {}, {}, {}), std::nullopt, ""},
        {"a wavelength of 0 says nothing", header(0.0, {}, {}, "STEREO", "SECCHI"), std::nullopt, ""},
        {"XRT names X-rays without a wavelength", header({}, {}, {}, "HINODE", "XRT"), NotWhiteLight::XRays,
         "INSTRUME"},
        {"SUVI's instrument says ultraviolet", header({}, {}, {}, "GOES-R", "GOES-R Series Solar Ultraviolet Imager"),
         NotWhiteLight::Ultraviolet, "INSTRUME"},
        {"EUI in the telescope's name", header({}, {}, {}, "SOLO/EUI/FSI", "EUI"),
         NotWhiteLight::ExtremeUltraviolet, "TELESCOP"},
        {"a visible wavelength outweighs the telescope's name", header(6173.0, {}, {}, "SOLO/EUI/FSI", {}),
         std::nullopt, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<detect::WhiteLightRefusal> refusal = detect::whiteLightRefusal(row.header);
        ASSERT_EQ(refusal.has_value(), row.refused.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->kind, *row.refused);
            EXPECT_EQ(refusal->keyword, row.keyword);
        }
    }
}

// A spot for the grouping and the classes: where it lies, how large, and
// whether it has a penumbra.
detect::DetectedSpot spotAt(double latDeg, double cmdDeg, double areaMsh, bool penumbra)
{
    detect::DetectedSpot s;
    s.position.latDeg = latDeg;
    s.position.cmdDeg = cmdDeg;
    s.areaMsh = areaMsh;
    s.penumbra = penumbra;
    return s;
}

TEST(DetectPartsTest, SpotsJoinAGroupWithinAFewDegreesOfItsSpots)
{
    const struct {
        const char* name;
        std::vector<detect::DetectedSpot> spots;
        std::vector<int> groups;
    } rows[] = {
        {"a chain of spots 3 degrees apart is one group, however long",
         {spotAt(10, 0, 10, false), spotAt(10, 3, 10, false), spotAt(10, 6, 10, false), spotAt(10, 9, 10, false)},
         {0, 0, 0, 0}},
        {"a gap of 8 degrees parts two groups", {spotAt(10, 0, 10, false), spotAt(10, 8.5, 10, false)}, {0, 1}},
        {"the gap is between edges: two large spots 6 degrees apart are one group",
         {spotAt(-20, 30, 600, true), spotAt(-20, 36.5, 600, true)}, {0, 0}},
        {"across the equator too", {spotAt(1.5, 10, 20, false), spotAt(-1.5, 11, 20, false)}, {0, 0}},
        {"longitudes are arcs on the sphere: 12 degrees of longitude at latitude 75 is 3 of arc",
         {spotAt(75, 0, 10, false), spotAt(75, 12, 10, false)}, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(detect::groupIndices(row.spots), row.groups);
    }
}

TEST(DetectPartsTest, ClassesFollowPenumbraeAndExtent)
{
    const struct {
        const char* name;
        std::vector<detect::DetectedSpot> spots;
        double extentDeg;
        char zurichClass;
    } rows[] = {
        {"one pore", {spotAt(10, 0, 10, false)}, 0.5, 'A'},
        {"a compact cluster of pores", {spotAt(10, 0, 10, false), spotAt(11, 1.5, 10, false)}, 2.0, 'A'},
        {"pores in two clusters 6 degrees apart", {spotAt(10, 0, 10, false), spotAt(10, 6, 10, false)}, 6.5, 'B'},
        {"penumbra at the leading end only",
         {spotAt(10, 0, 10, false), spotAt(10, 3, 10, false), spotAt(10, 6, 200, true)}, 7.5, 'C'},
        {"penumbra at both ends, 8 degrees", {spotAt(10, 0, 150, true), spotAt(10, 7, 200, true)}, 8.5, 'D'},
        {"the same, 12 degrees", {spotAt(10, 0, 150, true), spotAt(10, 11, 200, true)}, 12.5, 'E'},
        {"the same, 17 degrees", {spotAt(10, 0, 150, true), spotAt(10, 16, 200, true)}, 17.5, 'F'},
        {"one large spot with penumbra, 3 degrees across", {spotAt(10, 0, 700, true)}, 3.0, 'H'},
        {"one small spot with penumbra", {spotAt(10, 0, 100, true)}, 1.6, 'J'},
        {"a small spot with penumbra and a pore beside it", {spotAt(10, 0, 100, true), spotAt(10, 2, 10, false)},
         2.6, 'J'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<const detect::DetectedSpot*> of;
        for (const detect::DetectedSpot& s : row.spots)
            of.push_back(&s);
        EXPECT_EQ(detect::suggestedClass(of, row.extentDeg), row.zurichClass);
    }
}

} // namespace
