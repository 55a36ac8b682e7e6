// sun-measure on pictures made with known truth: a photo with each kind of
// EXIF time, a turned, tile-compressed FITS file whose header defines the
// disk, the options that override what the picture says, the positions of
// points and their CSV, and the refusals.

#include "fits_files.h"
#include "measurement.h"
#include "measurement_csv.h"
#include "position_line.h"
#include "sun_in_picture.h"
#include "sun_orientation.h"
#include "sun_measure_run.h"
#include "sun_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using sun_measure_run::line;
using sun_measure_run::sunMeasure;
using sun_measure_run::ToolRun;

QString fixed4(double v) { return QString::asprintf("%.4f", std::fabs(v) < 0.00005 ? 0.0 : v); }

// B0 P L0 CR as the ephemeris gives them for an instant.
QString ephemerisLine(const ephemeris::UtcInstant& t)
{
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation(t);
    // The tool uses the same ephemeris, so the expected line is built from it rather than written
    // out, and the tests look for it with contains().
    return QStringLiteral("B0 %1 P %2 L0 %3 CR %4")
        .arg(fixed4(sun.b0), fixed4(sun.p), fixed4(sun.l0), fixed4(sun.carringtonRotation));
}

// Maps any angle into [0, 360): -30 gives fmod(-30, 360) = -30, plus 360 is 330, and fmod leaves
// 330; 390 gives 30.
double normalized(double d) { return std::fmod(std::fmod(d, 360.0) + 360.0, 360.0); }

// Each test gets a new temporary folder, which is removed with the fixture, so files written under
// one name never leak between tests.
class SunMeasureTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

// Fractional centre and radius make the fit find the disk to within half a pixel rather than land
// on whole pixels.
const image::Disk photoDisk{401.3, 297.6, 250.4};

TEST_F(SunMeasureTest, APhotoWithItsExifTime)
{
    // The pixels are drawn once, and each row rewrites the JPEG with its own EXIF time and offset.
    const QImage photo = sun_pictures::photo({800, 600}, photoDisk);
    // The EXIF clock reads 10:30:00, so in Prague's winter time (UT + 1 h) this is the instant
    // every row must arrive at.
    const ephemeris::UtcInstant march6{2015, 3, 6, 9, 30, 0.0};
    const double p = ephemeris::sunOrientation(march6).p;
    const struct {
        const char* name;
        const char* offset;
        QStringList options;
        const char* time;
        // The expected AXIS before normalization: north's angle plus or minus P, depending on
        // mirroring.
        double axis;
    } rows[] = {
        // A camera's clock in Prague's winter time, one hour ahead of UT.
        {"local time in the chosen zone", "", {"--zone", "Europe/Prague"}, "2015-03-06T09:30:00 SOURCE exif", p},
        {"local time in the computer's zone", "", {}, "2015-03-06T09:30:00 SOURCE exif", p},
        {"the offset the camera wrote, whatever the zone", "+01:00", {"--zone", "America/New_York"},
         "2015-03-06T09:30:00 SOURCE exif", p},
        // Seen directly, east and so P lie counterclockwise from north;
        // mirrored, clockwise.
        {"north turned and mirrored", "+01:00", {"--north", "30", "--mirror"}, "2015-03-06T09:30:00 SOURCE exif",
         30.0 - p},
        {"north turned, direct", "+01:00", {"--north", "-45.5"}, "2015-03-06T09:30:00 SOURCE exif", -45.5 + p},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row writes to the same path, replacing the previous row's file.
        const QString path = file(QStringLiteral("photo.jpg"));
        sun_pictures::writeJpeg(path, photo, "2015:03:06 10:30:00", row.offset);
        const ToolRun run = sunMeasure(QStringList{QStringLiteral("--image"), path} << row.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // mid(1) drops the TIME keyword, so the comparison covers the instant and its SOURCE
        // field.
        EXPECT_EQ(line(run.out, QStringLiteral("TIME")).mid(1).join(u' '), QString::fromLatin1(row.time));
        const QStringList disk = line(run.out, QStringLiteral("DISK"));
        // Eight fields: DISK cx cy r SOURCE fit-photo RMS rms.
        ASSERT_EQ(disk.size(), 8) << run.out.toStdString();
        EXPECT_NEAR(disk[1].toDouble(), photoDisk.cx, 0.5);
        EXPECT_NEAR(disk[2].toDouble(), photoDisk.cy, 0.5);
        EXPECT_NEAR(disk[3].toDouble(), photoDisk.radius, 0.5);
        EXPECT_EQ(disk[5], QStringLiteral("fit-photo"));
        EXPECT_EQ(disk[6], QStringLiteral("RMS"));
        const QStringList axis = line(run.out, QStringLiteral("AXIS"));
        ASSERT_EQ(axis.size(), 2);
        // remainder() compares modulo 360, so 359.99999 and 0.00001 count as 0.00002 apart rather
        // than nearly 360.
        EXPECT_NEAR(std::remainder(axis[1].toDouble() - normalized(row.axis), 360.0), 0.0, 1e-4);
        // Looked for anywhere in the output, since only the values matter, not the line's
        // position.
        EXPECT_TRUE(run.out.contains(ephemerisLine(march6))) << run.out.toStdString();
    }
}

TEST_F(SunMeasureTest, GivenTimeAndDiskOverrideThePicturesOwn)
{
    const QString path = file(QStringLiteral("photo.jpg"));
    sun_pictures::writeJpeg(path, sun_pictures::photo({800, 600}, photoDisk), "2015:03:06 10:30:00", "+01:00");
    // The given instant and disk replace the EXIF time and the fitted disk, so the whole output is
    // fixed and compared exactly.
    const ToolRun run = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--utc"),
                                QStringLiteral("2026-03-06T00:00"), QStringLiteral("--disk"),
                                QStringLiteral("400,300.5,250.25")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // With no --north and no mirroring the axis is P normalized: -22.6745 + 360 = 337.3255; a
    // given disk prints no RMS field.
    EXPECT_EQ(run.out, QStringLiteral("TIME 2026-03-06T00:00:00 SOURCE given\n"
                                      "DISK 400.000 300.500 250.250 SOURCE given\n"
                                      "AXIS 337.3255\n"
                                      "B0 -7.2516 P -22.6745 L0 176.3224 CR 2308.5102\n"));
}

QString readAll(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty string, so a comparison with expected text
    // fails instead of the test stopping.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

TEST_F(SunMeasureTest, AtPointsPrintTheWindowsPositionsAndCsv)
{
    const QString path = file(QStringLiteral("photo.jpg"));
    sun_pictures::writeJpeg(path, sun_pictures::photo({800, 600}, photoDisk), "2015:03:06 10:30:00", "+01:00");
    const ephemeris::UtcInstant instant{2026, 3, 6, 0, 0, 0.0};
    const image::Disk disk{400.0, 300.5, 250.25};
    image::SkyOrientation sky;
    sky.northDeg = 30.0;
    sky.mirrored = true;
    // The same orientation the tool should compute from its options: no FITS frame, north at 30
    // degrees, mirrored.
    const image::SunInPicture in = image::sunInPicture(disk, std::nullopt, sky, instant, ephemeris::sunOrientation(instant));
    const measure::SunInPicture sun{in.view, in.l0Deg, in.carringtonRotation};
    // The fourth point lies 250 pixels below the centre, just inside the 250.25-pixel radius; the
    // third lies about 486 pixels away, outside it.
    const std::vector<image::PicturePoint> points{
        {400.0, 300.5}, // the disk's centre
        {520.3, 211.9},
        {10.0, 10.0}, // off the disk
        {400.0, 300.5 + 250.0},
    };
    const QString csv = file(QStringLiteral("positions.csv"));
    {
        // An old export, which the new one replaces.
        QFile old(csv);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }
    QStringList arguments{QStringLiteral("--image"), path,
                          QStringLiteral("--utc"), QStringLiteral("2026-03-06T00:00"),
                          QStringLiteral("--disk"), QStringLiteral("400,300.5,250.25"),
                          QStringLiteral("--north"), QStringLiteral("30"),
                          QStringLiteral("--mirror"),
                          QStringLiteral("--csv"), csv};
    for (const image::PicturePoint& p : points)
        arguments << QStringLiteral("--at") << QStringLiteral("%1,%2").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17);
    const ToolRun run = sunMeasure(arguments);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    // The four lines of the picture, then a line per point in their order,
    // as the window's core reads them.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // TIME, DISK, AXIS and B0 lines, then one AT line per point; SkipEmptyParts drops the empty
    // piece after the final newline.
    ASSERT_EQ(lines.size(), 4 + static_cast<qsizetype>(points.size())) << run.out.toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("B0 ")));
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(lines[4 + static_cast<qsizetype>(i)].toStdString(), measure::positionLine(sun, points[i]));
    // The centre is at B0 on the central meridian; the far point is off the
    // disk.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("AT 400.0 300.5 LAT %1 CMD 0.0000 CARR %2 RR 0.0000 ")
                                        .arg(line(run.out, QStringLiteral("B0"))[1],
                                             line(run.out, QStringLiteral("B0"))[5])))
        << lines[4].toStdString();
    // lines[6] belongs to the third point, (10, 10), which lies off the disk.
    EXPECT_EQ(lines[6], QStringLiteral("AT 10.0 10.0 OUTSIDE"));

    // The CSV: each point the first spot of a group of its own, numbered in
    // their order, the point off the disk with its position left empty.
    measure::Measurement each;
    // Builds the measurement as the window would, each point added as a group of its own, so the
    // tool's CSV can be compared with the shared writer's.
    for (const image::PicturePoint& p : points)
        each.apply(measure::addGroup(each, p));
    EXPECT_EQ(readAll(csv).toStdString(), measure::positionsCsv(each, sun, instant));
    // Rows end with CRLF; a header row precedes one row per point.
    const QStringList rows = readAll(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 1 + static_cast<qsizetype>(points.size()));
    // The third point's row: the instant, group 3, spot 1, its coordinates, and every position
    // field left empty.
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("2026-03-06T00:00:00,3,1,10.0,10.0,,,,,,,"))) << rows[3].toStdString();
    // No file with ".part" in its name, hidden or not, remains in the folder once the export has
    // finished.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".part")).isEmpty());
}

TEST_F(SunMeasureTest, ACsvThatCannotBeSavedFailsAfterThePositions)
{
    const QString path = file(QStringLiteral("photo.jpg"));
    sun_pictures::writeJpeg(path, sun_pictures::photo({800, 600}, photoDisk), "2015:03:06 10:30:00", "+01:00");
    const ToolRun run = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--at"), QStringLiteral("400,300"),
                                    QStringLiteral("--csv"), file(QStringLiteral("missing/positions.csv"))});
    // Status 1 sets a failed save apart from status 2, which the usage errors below give.
    EXPECT_EQ(run.status, 1);
    // The AT line is still printed: the positions come out before the save is attempted.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nAT 400.0 300.0 LAT "))) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("positions.csv"))) << run.err.toStdString();
    // Nothing is left at the path the save could not write.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("missing/positions.csv"))));
}

TEST_F(SunMeasureTest, HelpListsTheOptions)
{
    const ToolRun run = sunMeasure({QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--image", "--utc", "--zone", "--disk", "--north", "--mirror", "--at", "--csv"})
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(option))) << option;
}

TEST_F(SunMeasureTest, AScannedDrawingIsFoundAsADrawing)
{
    // A pencil circle of radius 1181 pixels (a 200 mm disk scanned at 300
    // dpi), north mark above it.
    const image::Disk drawn{1300.4, 1250.7, 1181.1};
    const QString path = file(QStringLiteral("scan.png"));
    // Saved as PNG, which carries no time, so the instant comes from --utc.
    sun_pictures::drawing({2600, 2600}, drawn).save(path);
    const ToolRun run = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--utc"),
                                    QStringLiteral("2015-03-06T09:30")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList disk = line(run.out, QStringLiteral("DISK"));
    ASSERT_EQ(disk.size(), 8) << run.out.toStdString();
    EXPECT_NEAR(disk[1].toDouble(), drawn.cx, 1.0);
    EXPECT_NEAR(disk[2].toDouble(), drawn.cy, 1.0);
    EXPECT_NEAR(disk[3].toDouble(), drawn.radius, 1.0);
    // The source field says the disk was fitted as a drawing rather than as a photo.
    EXPECT_EQ(disk[5], QStringLiteral("fit-drawing"));
}

TEST_F(SunMeasureTest, AFitsPictureNeedsNothingSet)
{
    // A 2048-pixel image at 0.6 arcsec per pixel, off-centre and turned by
    // CROTA2 = 20, tile-compressed, observed from STEREO-like B0 and L0
    // that differ from the Earth's: the disk where Astropy's WCS puts the
    // Sun's centre (1026.7244131823734, 947.9784047003966) with the limb
    // at tan(969.5875 arcsec) / 0.6 arcsec = 1615.9911 pixels, the Sun's
    // north 340 degrees from up.
    const QString path = file(QStringLiteral("observatory.fits"));
    // The pixels' bright circle, centred at (1026, 1100) with radius 1600, differs from the disk
    // the header defines, so the expected DISK line shows the header and not the pixels decided
    // the disk.
    fits_files::write(path.toStdString(),
                      fits_files::image(16, 2048, 2048)
                          .tileCompressed()
                          .withKeys({{"DATE-OBS", std::string("2015-03-06T09:30:35")},
                                     {"TIMESYS", std::string("TAI")},
                                     {"CTYPE1", std::string("HPLN-TAN")},
                                     {"CTYPE2", std::string("HPLT-TAN")},
                                     {"CUNIT1", std::string("arcsec")},
                                     {"CUNIT2", std::string("arcsec")},
                                     {"CDELT1", 0.6},
                                     {"CDELT2", 0.6},
                                     {"CRPIX1", 1024.5},
                                     {"CRPIX2", 1030.25},
                                     {"CRVAL1", 12.5},
                                     {"CRVAL2", -40.0},
                                     {"CROTA2", 20.0},
                                     {"RSUN_REF", 6.957e8},
                                     {"DSUN_OBS", 1.48e11},
                                     {"HGLT_OBS", -6.5},
                                     {"CRLN_OBS", 290.0}}),
                      [](long x, long y) { return std::hypot(x - 1026.0, y - 1100.0) < 1600.0 ? 1000.0 : 10.0; });
    // --north 90 is given, yet the header's rotation sets the axis.
    const ToolRun run = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--north"), QStringLiteral("90")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n');
    ASSERT_GE(lines.size(), 4);
    // TAI ran 35 s ahead of UTC in March 2015, so 09:30:35 TAI is 09:30:00 UTC.
    EXPECT_EQ(lines[0], QStringLiteral("TIME 2015-03-06T09:30:00 SOURCE fits"));
    EXPECT_EQ(lines[1], QStringLiteral("DISK 1026.724 947.978 1615.991 SOURCE fits"));
    // AXIS stays at 340, so --north 90 had no effect; the error stream names the option.
    EXPECT_EQ(lines[2], QStringLiteral("AXIS 340.0000"));
    // B0 and L0 the header's; P the Earth's, for the record; the rotation
    // number the one with the header's L0 nearest the Earth's 2161.2115.
    const ephemeris::SunOrientation earth = ephemeris::sunOrientation({2015, 3, 6, 9, 30, 0.0});
    // The rotation's fraction is 1 - 290 / 360 = 0.1944, and 2161.1944 is the candidate nearest
    // the Earth's 2161.2115.
    EXPECT_EQ(lines[3], QStringLiteral("B0 -6.5000 P %1 L0 290.0000 CR 2161.1944").arg(fixed4(earth.p)));
    EXPECT_TRUE(run.err.contains(QStringLiteral("--north"))) << run.err.toStdString();
}

// The TIME line gives a FITS time's fraction of a second as the header wrote
// it, and whole seconds where it wrote none.
TEST_F(SunMeasureTest, TheTimeLineKeepsTheHeadersFractionOfASecond)
{
    const struct {
        const char* name;
        const char* dateObs;
        const char* timesys;
        const char* time;
    } rows[] = {
        {"HMI's hundredths", "2014-03-01T00:00:27.90", "UTC", "TIME 2014-03-01T00:00:27.90 SOURCE fits"},
        {"whole seconds", "2014-03-01T00:00:27", "UTC", "TIME 2014-03-01T00:00:27 SOURCE fits"},
        {"TT's whole seconds are UTC's milliseconds", "2014-03-01T00:01:34", "TT",
         "TIME 2014-03-01T00:00:26.816 SOURCE fits"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = file(QStringLiteral("timed.fits"));
        // A flat 64-pixel picture holding only the time keys; --disk below supplies the disk,
        // since none could be fitted.
        fits_files::write(path.toStdString(),
                          fits_files::image(16, 64, 64).withKeys({{"DATE-OBS", std::string(row.dateObs)},
                                                                  {"TIMESYS", std::string(row.timesys)}}),
                          [](long, long) { return 100.0; });
        const ToolRun run = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--disk"),
                                        QStringLiteral("31.5,31.5,30")});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Only the first line, TIME, is compared.
        EXPECT_EQ(run.out.section(u'\n', 0, 0), QString::fromLatin1(row.time));
    }
}

TEST_F(SunMeasureTest, BadUsageUnreadableFilesAndNoTimeExitWithStatus2)
{
    const QString untimed = file(QStringLiteral("untimed.png"));
    // A PNG carries no EXIF time, so this picture gives the tool no instant of its own.
    sun_pictures::photo({300, 200}, {150, 100, 80}).save(untimed);
    const QString text = file(QStringLiteral("text.jpg"));
    {
        QFile f(text);
        // A .jpg whose bytes are plain text.
        f.open(QIODevice::WriteOnly);
        f.write("no picture");
    }
    const QString blank = file(QStringLiteral("blank.png"));
    {
        // A picture of one uniform colour, in which no disk can be found.
        QImage white(300, 200, QImage::Format_RGB32);
        white.fill(Qt::black);
        white.save(blank);
    }
    const struct {
        const char* name;
        QStringList arguments;
        // A phrase the error stream must contain; the two file messages are matched in the
        // loader's own wording.
        const char* message;
    } rows[] = {
        {"no options", {}, "--image"},
        {"an unknown option", {"--image", untimed, "--colour"}, "unknown option"},
        {"an option without its value", {"--image", untimed, "--utc"}, "needs a value"},
        {"a malformed instant", {"--image", untimed, "--utc", "6.3.2015"}, "not an instant"},
        {"an unknown zone", {"--image", untimed, "--zone", "Mars/Olympus"}, "zone"},
        {"a malformed disk", {"--image", untimed, "--disk", "1,2"}, "CX,CY,R"},
        {"a negative radius", {"--image", untimed, "--disk", "1,2,-3"}, "CX,CY,R"},
        {"a malformed north", {"--image", untimed, "--north", "up"}, "degrees"},
        {"a decimal comma, which no locale makes a point", {"--image", untimed, "--north", "35,5"}, "degrees"},
        {"a point with one number", {"--image", untimed, "--at", "12.5"}, "X,Y"},
        {"a point with three numbers", {"--image", untimed, "--at", "1,2,3"}, "X,Y"},
        {"a point with an empty coordinate", {"--image", untimed, "--at", "1,"}, "X,Y"},
        {"a point that is no number", {"--image", untimed, "--at", "x,2"}, "X,Y"},
        {"a point of NaN", {"--image", untimed, "--at", "nan,3"}, "X,Y"},
        {"a point at infinity", {"--image", untimed, "--at", "1,-inf"}, "X,Y"},
        {"a point that overflows", {"--image", untimed, "--at", "1e400,0"}, "X,Y"},
        {"a point too far for a measurement", {"--image", untimed, "--at", "2e6,0"}, "X,Y"},
        {"a CSV without its file", {"--image", untimed, "--at", "1,2", "--csv"}, "needs a value"},
        {"a file that is no picture", {"--image", text}, "nejde o obrázek"},
        {"a missing file", {"--image", file(QStringLiteral("none.png"))}, "neexistuje"},
        {"a picture without a time", {"--image", untimed}, "gives no time"},
        {"a picture without a disk", {"--image", blank, "--utc", "2015-03-06T09:30"}, "no disk"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = sunMeasure(row.arguments);
        // Each refusal exits with status 2 and prints nothing to standard output.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.message))) << run.err.toStdString();
    }
}

} // namespace
