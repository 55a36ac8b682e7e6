// sun-measure on a photo of a projection screen tilted by 30 degrees, made
// through a true perspective camera: the DISK line ends with the limb's
// ellipse, and points read through the correction within 0.3 degree.

#include "north_helpers.h"
#include "picture_disk.h"
#include "sun_in_picture.h"
#include "sun_measure_run.h"
#include "sun_orientation.h"
#include "tilted_screen.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using sun_measure_run::line;
using sun_measure_run::lines;
using sun_measure_run::sunMeasure;
using sun_measure_run::ToolRun;

TEST(SunMeasureEllipseTest, ATiltedScreensPhotoGetsItsEllipseAndItsPositions)
{
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation({2015, 9, 8, 11, 0, 0.0});
    synthetic::TiltedScreen made;
    made.screen.disk = {0.0, 0.0, 100.0};
    made.tiltDeg = 30.0;
    made.towardsDeg = 60.0;
    made.distance = 2000.0;
    made.focalPx = 8600.0;
    made.width = 1100;
    made.height = 1000;
    made.noise = 2.0;
    const image::PictureView screen(made.screen.disk, sun.b0, sun.p, -35.0, true);
    const image::Heliographic spots[] = {{0.0, 0.0}, {20.0, 35.0}, {-25.0, -50.0}, {40.0, -20.0}};
    for (const image::Heliographic& spot : spots) {
        const image::PicturePoint at = *image::pictureOf(screen, spot);
        made.screen.patches.push_back({at.x, at.y, 1.0, 0.25});
    }
    const image::Raster photo = synthetic::tiltedScreen(made);
    QImage picture(photo.width, photo.height, QImage::Format_Grayscale8);
    image::Raster written = photo;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const auto v = static_cast<uchar>(std::clamp(std::lround(photo.at(x, y)), 0L, 255L));
            picture.scanLine(y)[x] = v;
            written.samples[static_cast<std::size_t>(y) * photo.width + x] = v;
        }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("screen.png"));
    ASSERT_TRUE(picture.save(path));

    // North as the observer sets it from the north mark on the screen, in
    // the photo seen face on.
    const auto disk = image::automaticDisk(written, std::nullopt);
    ASSERT_TRUE(disk && disk->ellipse);
    const image::PicturePoint north = image::unitTowards(image::skyDirectionDeg(screen, 0.0));
    const image::PicturePoint mark = synthetic::photoPointOf(made, {120.0 * north.x, 120.0 * north.y});
    const double northDeg = *image::northFromMark(disk->disk, image::correctionOf(*disk)->toFaceOn(mark));

    QStringList arguments{QStringLiteral("--image"), path, QStringLiteral("--utc"), QStringLiteral("2015-09-08T11:00"),
                          QStringLiteral("--north"), QString::number(northDeg, 'g', 17), QStringLiteral("--mirror")};
    for (const image::Heliographic& spot : spots) {
        const image::PicturePoint at = synthetic::photoPointOf(made, *image::pictureOf(screen, spot));
        arguments << QStringLiteral("--at") << QStringLiteral("%1,%2").arg(at.x, 0, 'f', 3).arg(at.y, 0, 'f', 3);
    }
    const ToolRun run = sunMeasure(arguments);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList diskLine = line(run.out, QStringLiteral("DISK"));
    // DISK cx cy r SOURCE fit-photo RMS rms ELLIPSE a b ANGLE t
    ASSERT_EQ(diskLine.size(), 13) << run.out.toStdString();
    EXPECT_EQ(diskLine[8], QStringLiteral("ELLIPSE"));
    EXPECT_EQ(diskLine[11], QStringLiteral("ANGLE"));
    const image::Ellipse& e = disk->ellipse->ellipse;
    EXPECT_EQ(diskLine[3], diskLine[9]); // the disk seen face on has the major semi-axis for its radius
    EXPECT_NEAR(diskLine[9].toDouble(), e.a, 0.0005);
    EXPECT_NEAR(diskLine[10].toDouble(), e.b, 0.0005);
    EXPECT_NEAR(diskLine[12].toDouble(), e.angleDeg, 0.00005);
    // The camera moved off the screen's normal towards 60 degrees, so the
    // screen is foreshortened along that direction: the major axis lies
    // along the screen's direction of 150 degrees, as the photo shows it.
    const image::PicturePoint centre = synthetic::photoPointOf(made, {0.0, 0.0});
    const image::PicturePoint across = synthetic::photoPointOf(
        made, {std::cos(150.0 * std::numbers::pi / 180.0), std::sin(150.0 * std::numbers::pi / 180.0)});
    const double acrossDeg = std::atan2(across.y - centre.y, across.x - centre.x) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(std::remainder(e.angleDeg - acrossDeg, 180.0), 0.0, 0.2);
    EXPECT_NEAR(e.b / e.a, std::cos(30.0 * std::numbers::pi / 180.0), 0.005);

    const QList<QStringList> at = lines(run.out, QStringLiteral("AT"));
    ASSERT_EQ(at.size(), static_cast<qsizetype>(std::size(spots)));
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        SCOPED_TRACE(testing::Message() << "spot at " << spots[i].latDeg << ", " << spots[i].lonDeg);
        const QStringList& got = at[static_cast<qsizetype>(i)];
        ASSERT_EQ(got.size(), 15) << got.join(u' ').toStdString();
        EXPECT_NEAR(got[4].toDouble(), spots[i].latDeg, 0.3);
        EXPECT_NEAR(std::remainder(got[6].toDouble() - spots[i].lonDeg, 360.0), 0.0, 0.3);
    }
}

} // namespace
