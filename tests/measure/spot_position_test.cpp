// Positions of picture points: the grid's points read back as drawn, a
// helioprojective picture read against the header's own coordinates turned
// into heliographic ones with ERFA's rotations, and the texts that carry
// positions (the location, fixed decimals, sun-measure's line).

#include "fixed_text.h"
#include "location_text.h"
#include "position_line.h"
#include "spot_position.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace measure;
using image::PicturePoint;

namespace {

// The difference of two angles in degrees, brought into -180 to 180.
double angleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

const SunInPicture suns[] = {
    {{{1000, 1000, 900}, 0.0, 0.0, 0.0, false, 215.0}, 0.0, 2300.0},
    {{{400.0, 300.0, 250.0}, 7.2, 26.3, 35.0, false, 215.0}, 350.5, 2301.0264},
    {{{400.0, 300.0, 250.0}, 7.2, 26.3, 35.0, true, 215.0}, 10.25, 2301.9715},
    {{{3000.5, 2000.25, 1987.6}, -7.25, -22.67, 200.0, true, 213.3}, 176.3224, 2308.5102},
};

TEST(SpotPositionTest, AGridPointDrawnIsReadBackWhereItWasDrawn)
{
    // Every degree along the parallels and meridians every 10 degrees,
    // drawn by the projection that draws the grid and read back within a
    // thousandth of a degree (far within, in fact: the pole itself, where
    // the latitude's sine is within rounding of 1, reads back to about
    // 1e-6), with the Carrington longitude L0 + the longitude from the
    // central meridian across 0/360.
    for (const SunInPicture& sun : suns) {
        SCOPED_TRACE(testing::Message() << "B0 " << sun.view.b0Deg << " north " << sun.view.northDeg
                                        << (sun.view.mirrored ? " mirrored" : ""));
        int points = 0;
        for (int line = -80; line <= 90; line += 10)
            for (int along = -90; along <= 90; ++along)
                for (const image::Heliographic h : {image::Heliographic{double(line), double(along)},
                                                    image::Heliographic{double(along), double(line)}}) {
                    const std::optional<PicturePoint> drawn = image::pictureOf(sun.view, h);
                    if (!drawn)
                        continue;
                    const std::optional<SpotPosition> p = spotPosition(sun, *drawn);
                    ASSERT_TRUE(p) << h.latDeg << " " << h.lonDeg;
                    ++points;
                    EXPECT_NEAR(p->latDeg, h.latDeg, 1e-5);
                    EXPECT_GE(p->carringtonDeg, 0.0);
                    EXPECT_LT(p->carringtonDeg, 360.0);
                    if (std::fabs(h.latDeg) == 90)
                        continue; // every longitude meets at the pole
                    EXPECT_NEAR(angleDifference(p->cmdDeg, h.lonDeg), 0.0, 1e-6);
                    EXPECT_NEAR(angleDifference(p->carringtonDeg, sun.l0Deg + h.lonDeg), 0.0, 1e-6);
                }
        EXPECT_GT(points, 2000);
    }
}

TEST(SpotPositionTest, OffTheDiskThereIsNoPosition)
{
    for (const SunInPicture& sun : suns) {
        const image::Disk& d = sun.view.disk;
        EXPECT_FALSE(spotPosition(sun, {d.cx + d.radius * 1.000001, d.cy}));
        EXPECT_FALSE(spotPosition(sun, {d.cx - d.radius, d.cy - d.radius}));
        const std::optional<SpotPosition> limb = spotPosition(sun, {d.cx, d.cy + d.radius});
        ASSERT_TRUE(limb);
        EXPECT_NEAR(limb->radii, 1.0, 1e-12);
    }
}

// A helioprojective FITS picture as an observatory writes it: a 2048 x 2048
// image at 0.6 arcsec per pixel, the Sun's centre at the reference pixel
// (CRVAL 0), turned by CROTA2, seen from DSUN_OBS with the observer at
// HGLT_OBS, CRLN_OBS.
struct HelioprojectiveHeader {
    double naxis2 = 2048;
    double crpix1 = 1020.25;
    double crpix2 = 1030.5;
    double cdeltArcsec = 0.6;
    double crota2Deg = 0.0;
    double hgltObsDeg = -7.25;
    double crlnObsDeg = 176.3224;
    double pDeg = -22.67; // the ephemeris's P for the instant, which the axes already hold
    double dsunObsMetres = 0.99195 * ERFA_DAU;
    double rsunRefMetres = 695700000.0;

    double distance() const { return dsunObsMetres / rsunRefMetres; }
};

// The heliographic position of a shown pixel, read from the header alone,
// without the image core: the pixel's helioprojective direction by the
// FITS TAN projection, its meeting with the solar sphere, and the turn of
// the observer's frame into the Sun's by ERFA's rotation about the
// westward axis through B0.
struct HeaderReading {
    bool onDisk;
    double latDeg;
    double lonDeg; // Stonyhurst, from the observer's meridian
    double radii;
    double positionAngleDeg;
};

HeaderReading readHeader(const HelioprojectiveHeader& h, const PicturePoint& shown)
{
    // Shown pixel (x, y) is FITS pixel (x + 1, NAXIS2 - y).
    const double dx = shown.x + 1 - h.crpix1;
    const double dy = h.naxis2 - shown.y - h.crpix2;
    const double rho = h.crota2Deg * ERFA_DD2R;
    const double scale = h.cdeltArcsec * ERFA_DAS2R; // radians of the tangent plane per pixel
    const double xi = scale * (std::cos(rho) * dx - std::sin(rho) * dy);
    const double eta = scale * (std::sin(rho) * dx + std::cos(rho) * dy);
    // The line of sight in the observer's frame: first axis to the Sun's
    // centre, second to helioprojective west, third to solar north.
    double sight[3] = {1.0, xi, eta};
    double length = 0;
    double unit[3];
    eraPn(sight, &length, unit);

    const double d = h.distance();
    const double discriminant = 1.0 - d * d * (1.0 - unit[0] * unit[0]);
    HeaderReading r{};
    const double limbTangent = 1.0 / std::sqrt(d * d - 1.0);
    r.radii = std::hypot(xi, eta) / limbTangent;
    // The bearing from the disk's centre, which the TAN projection keeps:
    // from solar north through east (negative helioprojective longitude),
    // and from celestial north by P more.
    r.positionAngleDeg = std::fmod(std::atan2(-xi, eta) / ERFA_DD2R + h.pDeg + 720.0, 360.0);
    if (discriminant < 0)
        return r;
    r.onDisk = true;
    const double t = d * unit[0] - std::sqrt(discriminant);
    // From the Sun's centre: towards the observer, west, north.
    double surface[3] = {d - t * unit[0], t * unit[1], t * unit[2]};
    double turn[3][3];
    eraIr(turn);
    eraRy(h.hgltObsDeg * ERFA_DD2R, turn);
    double heliographic[3];
    eraRxp(turn, surface, heliographic);
    double lon = 0, lat = 0;
    eraC2s(heliographic, &lon, &lat);
    r.latDeg = lat / ERFA_DD2R;
    r.lonDeg = lon / ERFA_DD2R;
    return r;
}

// The picture's view as the header sets it up: the disk centred on the
// reference pixel with the limb's radius in the TAN projection, the Sun's
// north along +HPLT turned by CROTA2.
SunInPicture viewOf(const HelioprojectiveHeader& h)
{
    const double d = h.distance();
    const double radiusPixels = (1.0 / std::sqrt(d * d - 1.0)) / (h.cdeltArcsec * ERFA_DAS2R);
    const image::Disk disk{h.crpix1 - 1, h.naxis2 - h.crpix2, radiusPixels};
    return {image::viewAlongAxis(disk, h.hgltObsDeg, h.pDeg, -h.crota2Deg, false, d), h.crlnObsDeg, 2308.5102};
}

TEST(SpotPositionTest, AgreesWithTheHeadersHelioprojectiveCoordinatesAcrossTheDisk)
{
    HelioprojectiveHeader upright;
    HelioprojectiveHeader turned;
    turned.crota2Deg = 33.5;
    turned.hgltObsDeg = 6.9;
    turned.crlnObsDeg = 3.5;
    turned.pDeg = 24.1;
    for (const HelioprojectiveHeader& h : {upright, turned}) {
        SCOPED_TRACE(testing::Message() << "CROTA2 " << h.crota2Deg);
        const SunInPicture sun = viewOf(h);
        int compared = 0;
        for (double y = -700; y <= 2700; y += 37.3)
            for (double x = -700; x <= 2700; x += 41.9) {
                const HeaderReading expected = readHeader(h, {x, y});
                if (expected.radii > 0.95)
                    continue;
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
                const std::optional<SpotPosition> p = spotPosition(sun, {x, y});
                ASSERT_TRUE(p);
                ASSERT_TRUE(expected.onDisk);
                ++compared;
                EXPECT_NEAR(p->latDeg, expected.latDeg, 1e-7);
                EXPECT_NEAR(p->cmdDeg, expected.lonDeg, 1e-7);
                EXPECT_NEAR(angleDifference(p->carringtonDeg, h.crlnObsDeg + expected.lonDeg), 0.0, 1e-7);
                EXPECT_NEAR(p->radii, expected.radii, 1e-9);
                if (expected.radii > 1e-6) {
                    EXPECT_NEAR(angleDifference(p->positionAngleDeg, expected.positionAngleDeg), 0.0, 1e-7);
                }
            }
        EXPECT_GT(compared, 4000);
    }
}

TEST(LocationTextTest, HemispheresAndWholeDegrees)
{
    const struct {
        const char* name;
        double lat;
        double cmd;
        const char* text;
    } rows[] = {
        {"north and east", 12.3456, -45.6789, "N12E46"},
        {"south and west", -8.2, 14.4, "S08W14"},
        {"halves go away from zero", 7.5, -13.5, "N08E14"},
        {"just under a half stays", 7.4999, 13.4999, "N07W13"},
        {"exactly on the equator and the central meridian", 0.0, 0.0, "N00W00"},
        {"negative zero is on them too", -0.0, -0.0, "N00W00"},
        {"just south and just east round to zero and keep their side", -0.3, -0.2, "S00E00"},
        {"rounding up to the limb", 89.6, 89.5, "N90W90"},
        {"beyond 90 from the central meridian near a tilted pole", 84.0, -123.4, "N84E123"},
        {"opposite the central meridian", -85.0, 180.0, "S85W180"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(locationText(row.lat, row.cmd), row.text) << row.name;
}

TEST(FixedTextTest, DecimalsWithoutMinusZeroOr360)
{
    EXPECT_EQ(fixedText(-45.67891, 4), "-45.6789");
    EXPECT_EQ(fixedText(987.0, 1), "987.0");
    EXPECT_EQ(fixedText(1234.46, 1), "1234.5");
    EXPECT_EQ(fixedText(-0.00004, 4), "0.0000");
    EXPECT_EQ(fixedText(-0.0, 2), "0.00");
    EXPECT_EQ(fixedText(-0.00005001, 4), "-0.0001");
    EXPECT_EQ(fixedAngle360(359.99996, 4), "0.0000");
    EXPECT_EQ(fixedAngle360(359.996, 2), "0.00");
    EXPECT_EQ(fixedAngle360(359.99994, 4), "359.9999");
    EXPECT_EQ(fixedAngle360(0.0, 4), "0.0000");
}

TEST(PositionLineTest, APointDrawnAtAKnownPosition)
{
    // North up, B0 0: a point drawn at 30 N, 45 E reads so, its Carrington
    // longitude L0 - 45 wraps past 0, and its r/R and position angle are
    // those of its place in the picture.
    const SunInPicture sun{{{1000, 1000, 900}, 0.0, 0.0, 0.0, false, 215.0}, 20.0, 2300.0};
    const PicturePoint p = *image::pictureOf(sun.view, {30.0, -45.0});
    const double rr = std::hypot(p.x - 1000, p.y - 1000) / 900;
    const double pa = std::atan2(1000 - p.x, 1000 - p.y) / ERFA_DD2R;
    EXPECT_EQ(positionLine(sun, p), "AT " + fixedText(p.x, 1) + " " + fixedText(p.y, 1) +
                                        " LAT 30.0000 CMD -45.0000 CARR 335.0000 RR " + fixedText(rr, 4) + " PA " +
                                        fixedText(pa, 2) + " LOC N30E45");
}

} // namespace
