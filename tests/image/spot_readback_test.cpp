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
            image::sunInPicture(disk, std::nullopt, sky, row.instant, ephemeris::sunOrientation(row.instant));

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

// The helioprojective header of a FITS picture, as the test reads it.
struct FitsGeometry {
    long width = 0, height = 0;
    double crpix1 = 0.0, crpix2 = 0.0;
    double crval1 = 0.0, crval2 = 0.0; // arcsec
    double cdelt1 = 0.0, cdelt2 = 0.0; // arcsec per pixel
    std::optional<double> crota2;      // degrees; else the PC matrix
    std::array<double, 4> pc{1.0, 0.0, 0.0, 1.0};
    double dsunObs = 0.0, rsunRef = 0.0; // metres
    double hgltObs = 0.0, crlnObs = 0.0; // degrees

    std::vector<fits_files::Key> keys() const
    {
        std::vector<fits_files::Key> k{{"DATE-OBS", std::string("2015-03-06T09:30:35")},
                                       {"TIMESYS", std::string("TAI")},
                                       {"CTYPE1", std::string("HPLN-TAN")},
                                       {"CTYPE2", std::string("HPLT-TAN")},
                                       {"CUNIT1", std::string("arcsec")},
                                       {"CUNIT2", std::string("arcsec")},
                                       {"CDELT1", cdelt1},
                                       {"CDELT2", cdelt2},
                                       {"CRPIX1", crpix1},
                                       {"CRPIX2", crpix2},
                                       {"CRVAL1", crval1},
                                       {"CRVAL2", crval2},
                                       {"RSUN_REF", rsunRef},
                                       {"DSUN_OBS", dsunObs},
                                       {"HGLT_OBS", hgltObs},
                                       {"CRLN_OBS", crlnObs}};
        if (crota2)
            k.push_back({"CROTA2", *crota2});
        else
            k.insert(k.end(), {{"PC1_1", pc[0]}, {"PC1_2", pc[1]}, {"PC2_1", pc[2]}, {"PC2_2", pc[3]}});
        return k;
    }
};

// The heliographic position (latitude, longitude from the observer's
// central meridian, positive west) that a picture point shows by the
// header, or nothing off the disk. Written apart from the program's own
// reading: the linear transformation gives the offsets in the plane of the
// sky at the reference point, which, turned into a line of sight as
// vectors, meets the Sun's sphere seen from DSUN_OBS; the point is turned
// by the observer's latitude with ERFA's rotation.
std::optional<image::Heliographic> heliographicByHeader(const FitsGeometry& g, const image::PicturePoint& point)
{
    // Shown pixel (x, y) is FITS pixel (x + 1, NAXIS2 - y).
    const double d1 = point.x + 1.0 - g.crpix1, d2 = static_cast<double>(g.height) - point.y - g.crpix2;
    std::array<double, 4> m = g.pc;
    if (g.crota2) {
        const double c = std::cos(*g.crota2 * degree), s = std::sin(*g.crota2 * degree);
        m = {c, -s * g.cdelt2 / g.cdelt1, s * g.cdelt1 / g.cdelt2, c};
    }
    // Intermediate world coordinates, radians.
    const double u = g.cdelt1 * (m[0] * d1 + m[1] * d2) / 3600.0 * degree;
    const double v = g.cdelt2 * (m[2] * d1 + m[3] * d2) / 3600.0 * degree;

    // Axes: 0 towards the Sun's centre, 1 towards +HPLN (west), 2 towards
    // +HPLT (north). The gnomonic plane touches the sphere of directions at
    // the reference point, its axes along increasing HPLN and HPLT there.
    const double lon0 = g.crval1 / 3600.0 * degree, lat0 = g.crval2 / 3600.0 * degree;
    const double toRef[3] = {std::cos(lat0) * std::cos(lon0), std::cos(lat0) * std::sin(lon0), std::sin(lat0)};
    const double alongLon[3] = {-std::sin(lon0), std::cos(lon0), 0.0};
    const double alongLat[3] = {-std::sin(lat0) * std::cos(lon0), -std::sin(lat0) * std::sin(lon0), std::cos(lat0)};
    double sight[3];
    for (int i = 0; i < 3; ++i)
        sight[i] = toRef[i] + u * alongLon[i] + v * alongLat[i];
    double length = 0.0;
    double unit[3];
    eraPn(sight, &length, unit);

    // Where the line of sight first meets the sphere of radius 1 about the
    // centre, at distance D on axis 0.
    const double distance = g.dsunObs / g.rsunRef;
    const double along = distance * unit[0];
    const double discriminant = along * along - (distance * distance - 1.0);
    if (discriminant < 0.0)
        return std::nullopt;
    const double t = along - std::sqrt(discriminant);
    // From the Sun's centre: x west, y north (in the plane of the sky), z
    // towards the observer.
    double fromCentre[3] = {t * unit[1], t * unit[2], distance - t * unit[0]};
    // Turned about x by the observer's latitude: y along the Sun's axis.
    double r[3][3];
    eraIr(r);
    eraRx(g.hgltObs * degree, r);
    double sun[3];
    eraRxp(r, fromCentre, sun);
    return image::Heliographic{std::asin(std::clamp(sun[1], -1.0, 1.0)) / degree, std::atan2(sun[0], sun[2]) / degree};
}

TEST(SpotReadBackTest, FitsPositionsAgreeWithTheHeadersHelioprojectiveCoordinates)
{
    FitsGeometry turned;
    turned.width = 600;
    turned.height = 560;
    turned.crpix1 = 300.5;
    turned.crpix2 = 270.25;
    turned.crval1 = 12.5;
    turned.crval2 = -40.0;
    turned.cdelt1 = turned.cdelt2 = 4.2;
    turned.crota2 = 20.0;
    turned.dsunObs = 1.48e11;
    turned.rsunRef = 6.957e8;
    turned.hgltObs = -6.5;
    turned.crlnObs = 290.0;

    // West to the left: a mirrored picture, turned by its PC matrix, its
    // reference far from the Sun's centre. The program takes the picture as
    // a view centred on the Sun, which a gnomonic projection about another
    // point is only nearly: 600 arcsec off, it reads 0.0024 degree apart at
    // r/R = 0.9 and 0.0054 at 0.97.
    FitsGeometry mirrored = turned;
    mirrored.crota2.reset();
    mirrored.cdelt1 = -4.2;
    mirrored.crval1 = -310.0;
    mirrored.crval2 = 520.0;
    const double a = -35.0 * degree;
    mirrored.pc = {std::cos(a), -std::sin(a), std::sin(a), std::cos(a)};
    mirrored.hgltObs = 7.1;
    mirrored.crlnObs = 15.0;

    // Half the Earth's distance: the disk twice as large, the limb 0.53
    // degree short of 90 degrees from the centre.
    FitsGeometry near = turned;
    near.dsunObs = 7.4e10;
    near.cdelt1 = near.cdelt2 = 8.4;
    near.crota2 = -100.0;
    near.hgltObs = 3.0;
    near.crlnObs = 200.0;

    const struct {
        const char* name;
        FitsGeometry geometry;
    } rows[] = {
        {"turned by CROTA2, off the reference pixel", turned},
        {"mirrored and turned by PC", mirrored},
        {"an observer at half the Earth's distance", near},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const FitsGeometry& g = row.geometry;
        const QString path = folder.filePath(QStringLiteral("sun.fits"));
        fits_files::write(path.toStdString(), fits_files::image(-32, g.width, g.height).withKeys(g.keys()),
                          [](long, long) { return 1000.0; });
        const ToolRun first = sunMeasure({QStringLiteral("--image"), path});
        ASSERT_EQ(first.status, 0) << first.err.toStdString();
        const QStringList disk = line(first.out, QStringLiteral("DISK"));
        ASSERT_EQ(disk.size(), 6) << first.out.toStdString();
        ASSERT_EQ(disk[5], QStringLiteral("fits"));

        // Points from the centre to near the limb in every direction, and
        // some just off it; in tenths of a pixel, as the lines print them.
        QStringList arguments{QStringLiteral("--image"), path};
        std::vector<image::PicturePoint> points;
        for (const double radii : {0.0, 0.3, 0.6, 0.8, 0.9, 0.97, 1.01})
            for (const double angle : {15.0, 105.0, 200.0, 290.0}) {
                const image::PicturePoint p{
                    std::round((disk[1].toDouble() + radii * disk[3].toDouble() * std::cos(angle * degree)) * 10) / 10,
                    std::round((disk[2].toDouble() + radii * disk[3].toDouble() * std::sin(angle * degree)) * 10) / 10};
                points.push_back(p);
                arguments << QStringLiteral("--at") << QStringLiteral("%1,%2").arg(p.x, 0, 'f', 1).arg(p.y, 0, 'f', 1);
            }
        const ToolRun run = sunMeasure(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QList<QStringList> at = lines(run.out, QStringLiteral("AT"));
        ASSERT_EQ(at.size(), static_cast<qsizetype>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QStringList& l = at[static_cast<qsizetype>(i)];
            SCOPED_TRACE(l.join(u' ').toStdString());
            const std::optional<image::Heliographic> expected = heliographicByHeader(g, points[i]);
            const std::optional<ReadBack> got = readBack(l);
            ASSERT_EQ(got.has_value(), expected.has_value());
            if (!expected)
                continue;
            EXPECT_NEAR(got->lat, expected->latDeg, 0.01);
            EXPECT_NEAR(angleBetween(got->cmd, expected->lonDeg), 0.0, 0.01);
            EXPECT_NEAR(angleBetween(got->carr, g.crlnObs + expected->lonDeg), 0.0, 0.01);
        }
    }
}

} // namespace
