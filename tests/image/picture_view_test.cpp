// Where the Sun's surface lies in a picture and back: against positions that
// SunPy and Astropy give for a helioprojective picture, round trips, the
// limb, the orientation and the mirror.

#include "disk_plane.h"
#include "picture_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace image;

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// A 2048-pixel picture of 6 March 2026 with helioprojective axes (solar
// north up, west right) at 0.6 arcsec per pixel, seen from 0.99195 au with
// B0 -7.25: the observer 213.301 solar radii away, the limb 1611.706 pixels
// from the centre in the TAN projection.
constexpr double distance = 213.30100322825214;
const Disk disk{1023.5, 1023.5, 1611.705758079797};
const PictureView helioprojective = viewAlongAxis(disk, -7.25, -22.67, 0.0, false, distance);

TEST(PictureViewTest, AgreesWithSunPyOnAHelioprojectivePicture)
{
    // Shown pixels, and the Stonyhurst latitude and longitude that SunPy 4.1
    // gives for them through Astropy's WCS (HPLN-TAN, HPLT-TAN), the shown
    // y being NAXIS2 - 1 - y of the file's 0-based pixel.
    const struct {
        double x, y, lat, lon;
    } rows[] = {
        {1023.5, 1023.5, -7.2500000000000036, 0.0},
        {1507.0117274239392, 1023.5, -6.91744813159546, 17.508722860828442},
        {1023.5, -427.03518227181735, 56.66655982576656, 0.0},
        {56.476545152121844, 1990.5234548478782, -41.370585631055256, -52.895115678228365},
        {2619.088700498999, 1023.5, -1.053272959022005, 81.6905674559479},
        {1829.3528790398987, -265.86460646383784, 48.5888168252109, 49.001238706155554},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "at " << row.x << ", " << row.y);
        const auto h = heliographicAt(helioprojective, {row.x, row.y});
        ASSERT_TRUE(h);
        EXPECT_NEAR(h->latDeg, row.lat, 1e-6);
        EXPECT_NEAR(h->lonDeg, row.lon, 1e-6);
    }
}

// Views that turn and mirror the picture every way.
const PictureView views[] = {
    helioprojective,
    {{400.0, 300.0, 250.0}, 7.2, 26.3, 35.0, false, 215.0},
    {{400.0, 300.0, 250.0}, 7.2, 26.3, 35.0, true, 215.0},
    {{3000.5, 2000.25, 1987.6}, -3.1, -12.0, 200.0, true, 218.7},
    {{50.0, 60.0, 40.0}, 0.0, 0.0, 0.0, false, 2.5},
    // A photo of a screen seen at an angle in perspective: the disk seen
    // face on through its correction.
    {{1500.0, 1200.0, 900.0}, 5.0, -15.0, 120.0, true, 215.0,
     diskCorrection({{1500.0, 1200.0, 900.0, 760.0, 0.0}, {1500.0, 1215.0}})},
};

TEST(PictureViewTest, APointReadBackIsThePointDrawn)
{
    for (const PictureView& view : views) {
        for (int lat = -85; lat <= 85; lat += 5) {
            for (int lon = -90; lon <= 90; lon += 5) {
                const Heliographic h{lat + 0.123, lon + 0.456};
                const auto p = pictureOf(view, h);
                if (!p)
                    continue;
                const auto back = heliographicAt(view, *p);
                ASSERT_TRUE(back) << lat << " " << lon;
                EXPECT_NEAR(back->latDeg, h.latDeg, 1e-9);
                EXPECT_NEAR(back->lonDeg, h.lonDeg, 1e-9);
            }
        }
        // Near the pole that is seen, where an arcsine of a sine rounded to
        // 1 read latitudes a millionth of a degree off.
        for (const double lat : {89.9, 89.9999, -89.9, -89.9999}) {
            const auto p = pictureOf(view, {lat, 30.0});
            if (!p)
                continue;
            EXPECT_NEAR(heliographicAt(view, *p)->latDeg, lat, 1e-9);
        }
    }
}

TEST(PictureViewTest, TheVisibleLimbLiesShortOfNinetyDegreesAtTheDisksEdge)
{
    for (const PictureView& view : views) {
        const double limbDeg = 90.0 - std::asin(1.0 / view.distance) / degree;
        // On the equator of an untilted Sun the limb is where the longitude
        // from the central meridian reaches limbDeg.
        PictureView upright = view;
        upright.b0Deg = 0.0;
        const auto edge = pictureOf(upright, {0.0, limbDeg});
        ASSERT_TRUE(edge);
        EXPECT_NEAR(radiiFromCentre(upright, *edge), 1.0, 1e-9);
        EXPECT_FALSE(pictureOf(upright, {0.0, limbDeg + 1e-4}));
        // Off the disk nothing is read; on its edge, the limb.
        const PicturePoint outside{view.disk.cx + view.disk.radius * 1.0001, view.disk.cy};
        EXPECT_FALSE(heliographicAt(view, outside));
    }
}

TEST(PictureViewTest, ThePoleAndEastLieWhereTheOrientationPutsThem)
{
    for (const PictureView& view : views) {
        SCOPED_TRACE(testing::Message() << "north " << view.northDeg << (view.mirrored ? ", mirrored" : ""));
        // A point on the central meridian north of the centre lies towards
        // the pole, and a point east of the central meridian on the equator
        // towards the east, on an untilted Sun.
        PictureView upright = view;
        upright.b0Deg = 0.0;
        const auto towardsPole = pictureOf(upright, {45.0, 0.0});
        ASSERT_TRUE(towardsPole);
        EXPECT_NEAR(positionAngleDeg(upright, *towardsPole), view.pDeg < 0 ? view.pDeg + 360 : view.pDeg, 1e-9);
        const auto east = pictureOf(upright, {0.0, -45.0});
        ASSERT_TRUE(east);
        double eastAngle = positionAngleDeg(upright, *east) - view.pDeg;
        eastAngle = std::fmod(eastAngle + 720.0, 360.0);
        EXPECT_NEAR(eastAngle, 90.0, 1e-9);
        // East is 90 degrees counterclockwise from north in the picture as
        // shown, or clockwise in a mirrored one.
        const PicturePoint toEast = unitTowards(skyDirectionDeg(view, 90.0));
        const PicturePoint toNorth = unitTowards(view.northDeg);
        const double turn = toNorth.x * toEast.y - toNorth.y * toEast.x; // y down: negative is counterclockwise
        EXPECT_NEAR(turn, view.mirrored ? 1.0 : -1.0, 1e-12);
    }
}

TEST(PictureViewTest, PerspectiveMattersNearTheLimb)
{
    // The orthographic reading of the same picture point, scaled to the
    // limb, is a quarter of a degree off at nine tenths of the radius: what
    // a far observer's view would make of it.
    PictureView far = helioprojective;
    far.distance = 1e9;
    const PicturePoint p{disk.cx + 0.9 * disk.radius, disk.cy};
    const double nearLon = heliographicAt(helioprojective, p)->lonDeg;
    const double farLon = heliographicAt(far, p)->lonDeg;
    EXPECT_GT(std::fabs(nearLon - farLon), 0.2);
    EXPECT_NEAR(farLon, std::atan2(0.9, std::sqrt(1 - 0.81) * std::cos(-7.25 * degree)) / degree, 1e-6);
}

} // namespace
