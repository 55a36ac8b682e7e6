// B0 and L0 of a FITS picture whose observer is away from the Earth's
// centre: derived from the observer's position with the program's
// ephemeris, as SunPy derives them, and the header's own CRLN_OBS and
// CRLT_OBS only compared with them. The reference values are SunPy 4.1's.

#include "aia_fixture.h"
#include "fits_files.h"
#include "fits_frame.h"
#include "fits_reader.h"
#include "sun_in_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace image;

namespace {

// The AIA picture's header as the FITS reader reads it from a file made
// with the fixture's keywords.
FitsHeader aiaHeader()
{
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("aia-" + std::to_string(::getpid()) + ".fits"))
                                 .string();
    fits_files::write(path,
                      fits_files::image(-64, aia_fixture::aia171Side, aia_fixture::aia171Side)
                          .withKeys(aia_fixture::aia171Keys()),
                      [](long, long) { return 1.0; });
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(path);
    return readFits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).header;
}

// DATE-OBS of the AIA picture.
const ephemeris::UtcInstant aiaTime{2011, 2, 15, 0, 0, 0.34};

double apart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(SunInPictureTest, AnObserversB0AndL0FollowFromItsPosition)
{
    const FitsHeader aia = aiaHeader();
    ASSERT_EQ(aia.haexObs, -122148412622.47);
    FitsHeader stonyhurstOnly = aia; // as SunPy reads a header of any other observatory
    stonyhurstOnly.haexObs.reset();
    FitsHeader carringtonOnly = stonyhurstOnly; // as HMI's headers give the observer
    carringtonOnly.hglnObs.reset();
    // An observer 87.5 degrees east of the Earth at 0.96 au, as SunPy
    // places it (its HGS coordinates given, or their HAE equivalent).
    FitsHeader east = carringtonOnly;
    east.crlnObs.reset();
    east.crltObs.reset();
    east.hglnObs = -87.5;
    east.hgltObs = 5.2;
    east.dsunObs = 0.96 * 149597870700.0;
    FitsHeader eastEcliptic = east;
    eastEcliptic.haexObs = 76745704717.03207;
    eastEcliptic.haeyObs = 121159484462.5814;
    eastEcliptic.haezObs = 7446103239.437712;
    eastEcliptic.hglnObs.reset();
    // CRLN_OBS within 0.01 degree of the derived longitude, across 0.
    FitsHeader agreeing = stonyhurstOnly;
    agreeing.hglnObs = 360.0 - 0.004 - aia_fixture::sunpyL0FromStonyhurstDeg;
    agreeing.crlnObs = 0.003;

    const struct {
        const char* name;
        FitsHeader header;
        double b0;
        double l0;
        std::optional<double> headerLonDiffering, headerLatDiffering;
    } rows[] = {
        // CRLN_OBS 22.8145 left out the light travel time: 0.082 degree.
        {"AIA, its position in ecliptic coordinates", aia, aia_fixture::sunpyObserverLatDeg, aia_fixture::sunpyL0Deg,
         22.814522, std::nullopt},
        {"AIA, its Stonyhurst position alone", stonyhurstOnly, -6.820544, aia_fixture::sunpyL0FromStonyhurstDeg,
         22.814522, std::nullopt},
        {"the Carrington position alone", carringtonOnly, -6.820544, 22.814522, std::nullopt, std::nullopt},
        {"far east of the Earth, Stonyhurst", east, 5.2, 295.2435328699563, std::nullopt, std::nullopt},
        {"far east of the Earth, ecliptic", eastEcliptic, 5.2, 295.2435328699563, std::nullopt, std::nullopt},
        {"CRLN_OBS within 0.01 degree across 0", agreeing, -6.820544, 359.996, std::nullopt, std::nullopt},
    };
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation(aiaTime);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto frame = fitsFrame(row.header);
        ASSERT_TRUE(frame);
        const SunInPicture in = sunInPicture(Disk{64, 64, 50}, frame, {}, aiaTime, sun);
        // The program's ephemeris agrees with SunPy's to 1e-4 degree.
        EXPECT_NEAR(in.view.b0Deg, row.b0, 1e-4);
        EXPECT_LT(apart(in.l0Deg, row.l0), 1e-4) << in.l0Deg;
        EXPECT_NEAR(in.carringtonRotation - std::floor(in.carringtonRotation), 1.0 - in.l0Deg / 360.0, 1e-9);
        ASSERT_EQ(in.mismatch.has_value(), row.headerLonDiffering || row.headerLatDiffering);
        if (in.mismatch) {
            EXPECT_EQ(in.mismatch->headerLonDeg, row.headerLonDiffering);
            EXPECT_EQ(in.mismatch->headerLatDeg, row.headerLatDiffering);
            EXPECT_DOUBLE_EQ(in.mismatch->derivedLonDeg, in.l0Deg);
        }
    }
}

TEST(SunInPictureTest, ACrltObsAwayFromTheObserversLatitudeIsReported)
{
    FitsHeader h = aiaHeader();
    h.crltObs = -6.9;
    const SunInPicture in =
        sunInPicture(Disk{64, 64, 50}, fitsFrame(h), {}, aiaTime, ephemeris::sunOrientation(aiaTime));
    ASSERT_TRUE(in.mismatch);
    EXPECT_EQ(in.mismatch->headerLatDeg, -6.9);
    EXPECT_NEAR(in.mismatch->derivedLatDeg, aia_fixture::sunpyObserverLatDeg, 1e-4);
    EXPECT_STREQ(in.mismatch->positionKeywords, "HAEX_OBS, HAEY_OBS, HAEZ_OBS");
}

} // namespace
