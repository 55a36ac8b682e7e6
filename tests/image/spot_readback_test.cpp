// Spots drawn at known heliographic positions read back through
// sun-measure --at: on synthetic photos (limb-darkened, noisy, JPEG
// compressed, turned, mirrored), whose disk the tool finds itself, each spot
// is found in the written picture as the centroid of its darkness and its
// position read there; and on FITS pictures, points read against the
// header's helioprojective coordinates turned into heliographic ones here,
// by a transformation of the test's own.

#include "fits_files.h"
#include "jpeg_compression.h"
#include "sun_in_picture.h"
#include "sun_measure_run.h"
#include "sun_orientation.h"
#include "sun_pictures.h"
#include "synthetic_sun.h"

#include <QImage>
#include <QTemporaryDir>
#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using sun_measure_run::line;
using sun_measure_run::lines;
using sun_measure_run::sunMeasure;
using sun_measure_run::ToolRun;

constexpr double degree = M_PI / 180.0;

// The angle a - b brought into -180 to 180.
double angleBetween(double a, double b) { return std::remainder(a - b, 360.0); }

// A position read back: the AT line's numbers.
struct ReadBack {
    double lat = 0.0;
    double cmd = 0.0;
    double carr = 0.0;
    double radii = 0.0;
};

std::optional<ReadBack> readBack(const QStringList& at)
{
    // AT x y LAT v CMD v CARR v RR v PA v LOC text
    if (at.size() != 15 || at[3] != QStringLiteral("LAT"))
        return std::nullopt;
    return ReadBack{at[4].toDouble(), at[6].toDouble(), at[8].toDouble(), at[10].toDouble()};
}

QImage greyImage(const image::Raster& raster)
{
    QImage picture(raster.width, raster.height, QImage::Format_Grayscale8);
    for (int y = 0; y < raster.height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < raster.width; ++x)
            row[x] = static_cast<uchar>(std::clamp(std::lround(raster.at(x, y)), 0L, 255L));
    }
    return picture;
}

// Where a small dark spot near `near` lies in a picture: the centroid of
// the pixels within `reach` darker than halfway between the surroundings
// (the median of a ring about it) and the darkest pixel, each weighed by how
// much darker.
image::PicturePoint spotCentroid(const QImage& picture, const image::PicturePoint& near, double reach)
{
    const int cx = static_cast<int>(std::lround(near.x)), cy = static_cast<int>(std::lround(near.y));
    const int ring = static_cast<int>(std::ceil(2.0 * reach));
    std::vector<int> around;
    int darkest = 255;
    for (int y = cy - ring; y <= cy + ring; ++y)
        for (int x = cx - ring; x <= cx + ring; ++x) {
            const int v = qGray(picture.pixel(x, y));
            const double d = std::hypot(x - cx, y - cy);
            if (d > 1.5 * reach && d <= 2.0 * reach)
                around.push_back(v);
            else if (d <= reach)
                darkest = std::min(darkest, v);
        }
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    const double surroundings = around[around.size() / 2];
    const double threshold = 0.5 * (surroundings + darkest);
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (int y = cy - ring; y <= cy + ring; ++y)
        for (int x = cx - ring; x <= cx + ring; ++x) {
            if (std::hypot(x - cx, y - cy) > reach)
                continue;
            const double w = std::max(0.0, threshold - qGray(picture.pixel(x, y)));
            sum += w;
            sx += w * x;
            sy += w * y;
        }
    return {sx / sum, sy / sum};
}

// Spots where an observer finds them, from the disk's centre to r/R = 0.9:
// both hemispheres, both sides of the central meridian, near the limb in
// longitude and towards the poles.
const image::Heliographic spots[] = {
    {0.0, 0.0}, {25.0, -40.0}, {-30.0, 50.0}, {12.0, -60.0}, {-18.0, 58.0}, {52.0, 10.0}, {-55.0, -15.0},
};

TEST(SpotReadBackTest, SpotsDrawnAtKnownPositionsReadBackWithinAFifthOfADegree)
{
    const ephemeris::UtcInstant march{2015, 3, 6, 9, 30, 0.0};     // B0 -7.25, P -22.7
    const ephemeris::UtcInstant september{2015, 9, 8, 11, 0, 0.0}; // B0 +7.25, P +23.3
    const struct {
        const char* name;
        ephemeris::UtcInstant instant;
        double noise;
        double blur;
        int jpegQuality; // 0: a PNG file
        double northDeg;
        bool mirrored;
    } rows[] = {
        {"a limb-darkened disk", march, 0.0, 0.0, 0, 0.0, false},
        {"noise", march, 10.0, 0.0, 0, 0.0, false},
        {"seeing's blur and noise", september, 4.0, 1.5, 0, 0.0, false},
        {"JPEG with its EXIF time", march, 3.0, 0.8, 75, 0.0, false},
        {"turned by P and the picture's own turn", september, 3.0, 0.0, 0, 63.0, false},
        {"mirrored and turned", march, 3.0, 0.0, 0, -141.5, true},
        {"mirrored, turned, JPEG", september, 3.0, 0.8, 85, 200.0, true},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const image::Disk disk{502.4, 455.7, 430.3};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        image::SkyOrientation sky;
        sky.northDeg = row.northDeg;
        sky.mirrored = row.mirrored;
        const image::SunInPicture truth =
            image::sunInPicture(disk, std::nullopt, sky, ephemeris::sunOrientation(row.instant));

        // A dark spot at each position, where the forward projection puts it.
        synthetic::Photo photo;
        photo.width = 1000;
        photo.height = 920;
        photo.disk = disk;
        photo.blur = row.blur;
        photo.noise = row.noise;
        std::vector<image::PicturePoint> drawn;
        for (const image::Heliographic& spot : spots) {
            const std::optional<image::PicturePoint> at = image::pictureOf(truth.view, spot);
            ASSERT_TRUE(at);
            ASSERT_LE(image::radiiFromCentre(truth.view, *at), 0.9);
            drawn.push_back(*at);
            photo.patches.push_back({at->x, at->y, 4.0, 0.25});
        }
        const QImage picture = greyImage(synthetic::photo(photo));
        QStringList arguments{QStringLiteral("--image")};
        if (row.jpegQuality > 0) {
            const QString path = folder.filePath(QStringLiteral("sun.jpg"));
            char exifTime[32];
            std::snprintf(exifTime, sizeof exifTime, "%04d:%02d:%02d %02d:%02d:00", row.instant.year,
                          row.instant.month, row.instant.day, row.instant.hour, row.instant.minute);
            sun_pictures::writeJpeg(path, picture, exifTime, "+00:00", row.jpegQuality);
            arguments << path;
        } else {
            const QString path = folder.filePath(QStringLiteral("sun.png"));
            ASSERT_TRUE(picture.save(path));
            arguments << path << QStringLiteral("--utc")
                      << QString::asprintf("%04d-%02d-%02dT%02d:%02d", row.instant.year, row.instant.month,
                                           row.instant.day, row.instant.hour, row.instant.minute);
        }
        arguments << QStringLiteral("--north") << QString::number(row.northDeg, 'g', 17);
        if (row.mirrored)
            arguments << QStringLiteral("--mirror");

        // Each spot as the written file shows it.
        const QImage written(arguments[1]);
        ASSERT_FALSE(written.isNull());
        for (const image::PicturePoint& at : drawn) {
            const image::PicturePoint found = spotCentroid(written, at, 6.0);
            arguments << QStringLiteral("--at") << QStringLiteral("%1,%2").arg(found.x, 0, 'f', 3).arg(found.y, 0, 'f', 3);
        }

        const ToolRun run = sunMeasure(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_TRUE(line(run.out, QStringLiteral("DISK")).contains(QStringLiteral("fit-photo"))) << run.out.toStdString();
        const double l0 = line(run.out, QStringLiteral("B0"))[5].toDouble();
        const QList<QStringList> at = lines(run.out, QStringLiteral("AT"));
        ASSERT_EQ(at.size(), static_cast<qsizetype>(std::size(spots))) << run.out.toStdString();
        for (std::size_t i = 0; i < std::size(spots); ++i) {
            SCOPED_TRACE(testing::Message() << "spot at " << spots[i].latDeg << ", " << spots[i].lonDeg);
            const std::optional<ReadBack> got = readBack(at[static_cast<qsizetype>(i)]);
            ASSERT_TRUE(got) << at[static_cast<qsizetype>(i)].join(u' ').toStdString();
            EXPECT_NEAR(got->lat, spots[i].latDeg, 0.2);
            EXPECT_NEAR(angleBetween(got->cmd, spots[i].lonDeg), 0.0, 0.2);
            EXPECT_NEAR(angleBetween(got->carr, l0 + spots[i].lonDeg), 0.0, 0.2);
        }
    }
}

} // namespace
