// The Sun in a FITS picture with helioprojective axes, as its header defines
// it: against Astropy's WCS for turned, mirrored and off-centre headers, and
// the limb's radius from the Sun's angular radius.

#include "fits_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace image;

namespace {

FitsHeader helioprojective()
{
    FitsHeader h;
    h.naxis1 = h.naxis2 = 2048;
    h.ctype1 = "HPLN-TAN";
    h.ctype2 = "HPLT-TAN";
    h.cunit1 = h.cunit2 = "arcsec";
    h.cdelt1 = h.cdelt2 = 0.6;
    h.crpix1 = h.crpix2 = 1024.5;
    h.crval1 = h.crval2 = 0.0;
    return h;
}

TEST(FitsFrameTest, TheSunsCentreAndAxisAreWhereAstropyPutsThem)
{
    FitsHeader turned = helioprojective();
    turned.crpix2 = 1030.25;
    turned.crval1 = 12.5;
    turned.crval2 = -40.0;
    turned.crota2 = 20.0;

    // CDELT1 negative (west to the left) and a PC matrix turning by -35
    // degrees.
    FitsHeader mirrored = helioprojective();
    const double a = -35.0 * std::numbers::pi / 180.0;
    mirrored.cdelt1 = -0.5;
    mirrored.crpix1 = 900.0;
    mirrored.crpix2 = 1100.0;
    mirrored.crval1 = -300.0;
    mirrored.crval2 = 250.0;
    mirrored.pc1_1 = std::cos(a);
    mirrored.pc1_2 = -std::sin(a);
    mirrored.pc2_1 = std::sin(a);
    mirrored.pc2_2 = std::cos(a);

    // The same as a CD matrix, in degrees.
    FitsHeader cd = mirrored;
    cd.cunit1 = cd.cunit2 = "deg";
    cd.cd1_1 = -0.5 / 3600 * std::cos(a);
    cd.cd1_2 = 0.5 / 3600 * std::sin(a);
    cd.cd2_1 = 0.6 / 3600 * std::sin(a);
    cd.cd2_2 = 0.6 / 3600 * std::cos(a);
    cd.crval1 = -300.0 / 3600;
    cd.crval2 = 250.0 / 3600;

    // Older files: Solar-X and Solar-Y, in arcsec without CUNIT.
    FitsHeader solarXY = turned;
    solarXY.ctype1 = "Solar-X";
    solarXY.ctype2 = "Solar-Y";
    solarXY.cunit1.reset();
    solarXY.cunit2.reset();

    // Astropy 5.2's wcs_world2pix for (0, 0) and for 1 arcsec either side
    // on each axis, in shown coordinates (NAXIS2 - 1 - y of its 0-based
    // pixels).
    const struct {
        const char* name;
        FitsHeader header;
        double x, y, axis;
        bool mirrored;
    } rows[] = {
        {"centred, upright", helioprojective(), 1023.5, 1023.5, 0.0, false},
        {"off-centre, CROTA2 20", turned, 1026.7244131823734, 947.9784047003966, 340.000000673183, false},
        {"off-centre, mirrored, PC -35", mirrored, 646.4983646929786, 1633.4598761795692, 34.999878798704614, true},
        {"the same as a CD matrix", cd, 646.4983646929786, 1633.4598761795692, 34.999878798704614, true},
        {"Solar-X and Solar-Y", solarXY, 1026.7244131823734, 947.9784047003966, 340.000000673183, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto frame = fitsFrame(row.header);
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->centre.x, row.x, 1e-6);
        EXPECT_NEAR(frame->centre.y, row.y, 1e-6);
        EXPECT_NEAR(std::remainder(frame->axisDeg - row.axis, 360.0), 0.0, 1e-4);
        EXPECT_EQ(frame->mirrored, row.mirrored);
    }
}

TEST(FitsFrameTest, TheLimbLiesAtTheSunsAngularRadiusInTheTanProjection)
{
    // R = 6.957e8 m at D = 1.48e11 m: the limb at 969.5875 arcsec, which
    // Astropy projects 1615.9911163 pixels from the centre at 0.6 arcsec
    // per pixel.
    FitsHeader fromDistance = helioprojective();
    fromDistance.rsunRef = 6.957e8;
    fromDistance.dsunObs = 1.48e11;
    FitsHeader fromAngle = helioprojective();
    fromAngle.rsunObs = 969.5875282205593;
    FitsHeader both = fromDistance;
    both.rsunObs = 969.5875282205593;
    for (const FitsHeader& h : {fromDistance, fromAngle, both}) {
        const auto frame = fitsFrame(h);
        ASSERT_TRUE(frame && frame->radius);
        EXPECT_NEAR(*frame->radius, 1615.9911163089296, 1e-6);
        ASSERT_TRUE(frame->distance);
        EXPECT_NEAR(*frame->distance, 1.48e11 / 6.957e8, 1e-6);
    }
    EXPECT_FALSE(fitsFrame(helioprojective())->radius);
}

TEST(FitsFrameTest, TheObserverComesFromTheHeader)
{
    FitsHeader h = helioprojective();
    h.crltObs = -7.0;
    h.crlnObs = 176.5;
    auto frame = fitsFrame(h);
    EXPECT_EQ(frame->b0Deg, -7.0);
    EXPECT_EQ(frame->crlnDeg, 176.5);
    EXPECT_FALSE(frame->observer);
    // HGLT_OBS, the Stonyhurst latitude, is the same latitude and comes
    // first.
    h.hgltObs = -7.1;
    EXPECT_EQ(fitsFrame(h)->b0Deg, -7.1);
    // The Stonyhurst position needs its longitude and distance too.
    h.hglnObs = 12.0;
    EXPECT_FALSE(fitsFrame(h)->observer);
    h.dsunObs = 1.5e11;
    frame = fitsFrame(h);
    ASSERT_TRUE(frame->observer && frame->observer->stonyhurst);
    EXPECT_EQ(frame->observer->stonyhurst->lonDeg, 12.0);
    EXPECT_NEAR(frame->observer->stonyhurst->distanceAu, 1.5e11 / 149597870700.0, 1e-12);
    // An ecliptic position, where given in full, comes first.
    h.haexObs = -1.2e11;
    h.haeyObs = 8.3e10;
    EXPECT_FALSE(fitsFrame(h)->observer->eclipticM);
    h.haezObs = -2.4e7;
    frame = fitsFrame(h);
    ASSERT_TRUE(frame->observer->eclipticM);
    EXPECT_FALSE(frame->observer->stonyhurst);
}

TEST(FitsFrameTest, HeadersWithoutTheSunsAxesGiveNoFrame)
{
    FitsHeader celestial = helioprojective();
    celestial.ctype1 = "RA---TAN";
    celestial.ctype2 = "DEC--TAN";
    FitsHeader swapped = helioprojective();
    std::swap(swapped.ctype1, swapped.ctype2);
    FitsHeader noScale = helioprojective();
    noScale.cdelt1.reset();
    FitsHeader unknownUnit = helioprojective();
    unknownUnit.cunit1 = "furlong";
    FitsHeader singular = helioprojective();
    singular.cdelt2 = 0.0;
    FitsHeader beyondHorizon = helioprojective();
    beyondHorizon.cunit1 = "deg";
    beyondHorizon.crval1 = 95.0;
    for (const FitsHeader& h : {FitsHeader{}, celestial, swapped, noScale, unknownUnit, singular, beyondHorizon})
        EXPECT_FALSE(fitsFrame(h));
}

} // namespace
