// The detector on a real picture: SDO/HMI's continuum intensity of
// 2014-03-01, 100 x 100 pixels, from SunPy's test data (fixtures/README.md
// names its source and licence and lists its spots). It finds the seven dark
// spots an observer sees there, where they are, and nothing else.

#include "fits_frame.h"
#include "fits_reader.h"
#include "fits_time.h"
#include "picture_disk.h"
#include "spot_detector.h"
#include "sun_in_picture.h"
#include "white_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

image::FitsImage readFitsFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return image::readFits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

struct SeenSpot {
    const char* name;
    image::PicturePoint at;
    double latDeg;
    double lonDeg; // Stonyhurst, as SunPy reads the pixel: from the central meridian seen from the Earth
};

const SeenSpot seen[] = {
    {"S26E44, the darkest", {79, 33}, -25.68, -43.92},
    {"S22E36", {75, 36}, -22.44, -35.73},
    {"S13E25, a grey patch of four pixels", {69.1, 44.4}, -12.64, -25.10},
    {"S07W18", {35.3, 49.3}, -7.04, 17.84},
    {"S01W18", {35, 54}, -1.30, 18.10},
    {"S01W22", {32, 54}, -1.13, 21.99},
    {"S11W57, near the west limb", {11, 44}, -10.69, 56.73},
};

TEST(RealPictureTest, HmiContinuumOfMarch2014HasTheSevenSpotsAnObserverSees)
{
    const image::FitsImage fits = readFitsFile(DETECT_FIXTURES "/resampled_hmi.fits");
    EXPECT_FALSE(detect::whiteLightRefusal(fits.header)) << "a continuum intensity picture is white light";
    const std::optional<image::FitsFrame> frame = image::fitsFrame(fits.header);
    const std::optional<image::PictureDisk> disk = image::automaticDisk(fits.raster, frame);
    const std::optional<ephemeris::UtcInstant> utc = image::fitsTime(fits.header).utc;
    ASSERT_TRUE(frame && disk && utc);
    const image::SunInPicture in = image::sunInPicture(disk->disk, frame, {}, *utc, ephemeris::sunOrientation(*utc));
    const detect::Detection found = detect::detectSpots(image::PictureBrightness::viewOf(fits.raster),
                                                        {in.view, in.l0Deg, in.carringtonRotation});

    ASSERT_EQ(found.spots.size(), std::size(seen));
    for (const SeenSpot& spot : seen) {
        SCOPED_TRACE(spot.name);
        const detect::DetectedSpot* nearest = nullptr;
        for (const detect::DetectedSpot& d : found.spots)
            if (!nearest || std::hypot(d.centre.x - spot.at.x, d.centre.y - spot.at.y) <
                                std::hypot(nearest->centre.x - spot.at.x, nearest->centre.y - spot.at.y))
                nearest = &d;
        EXPECT_LE(std::hypot(nearest->centre.x - spot.at.x, nearest->centre.y - spot.at.y), 0.5);
        // A pixel is about 1.2 degrees at the disk's centre.
        EXPECT_NEAR(nearest->position.latDeg, spot.latDeg, 0.2);
        EXPECT_NEAR(nearest->position.cmdDeg, spot.lonDeg, 0.2);
    }
}

} // namespace
