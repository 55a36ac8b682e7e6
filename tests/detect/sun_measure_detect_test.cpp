// sun-measure --detect: the lines it prints for the proposals on a made
// photo whose disk it finds itself, turned and mirrored, and on the HMI
// fixture; and the FITS pictures it refuses, which are no white light.

#include "fits_files.h"
#include "spotted_sun.h"
#include "sun_measure_run.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using sun_measure_run::line;
using sun_measure_run::lines;
using sun_measure_run::sunMeasure;
using sun_measure_run::ToolRun;

// Copies a float raster into an 8-bit grey image one pixel at a time, clamping each value to
// 0..255 before the cast so that an out-of-range value saturates instead of wrapping around.
QImage greyImage(const image::Raster& raster)
{
    QImage picture(raster.width, raster.height, QImage::Format_Grayscale8);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            picture.scanLine(y)[x] = static_cast<uchar>(std::clamp(raster.at(x, y), 0.0f, 255.0f));
    return picture;
}

// Two signed picture coordinates with one decimal, latitude, central-meridian distance and
// Carrington longitude with four, whole and umbral area with one, then penumbra yes or no and the
// group number; split at spaces, the values after LAT and CMD are fields 4 and 6, which the first
// test reads.
const QRegularExpression spotLine(QStringLiteral(
    R"(^SPOT -?\d+\.\d -?\d+\.\d LAT -?\d+\.\d{4} CMD -?\d+\.\d{4} CARR \d+\.\d{4} AREA \d+\.\d UMBRA \d+\.\d )"
    R"(PENUMBRA (yes|no) GROUP \d+$)"));
// The location is N or S with two digits of latitude, then E or W with two digits of distance from
// the central meridian; the class is one letter of the listed set.
const QRegularExpression groupLine(
    QStringLiteral(R"(^GROUP \d+ LOC [NS]\d\d[EW]\d\d SPOTS \d+ AREA \d+\.\d EXTENT \d+\.\d CLASS [ABCDEFHJ]$)"));
// Seven integers captured in order: g, f and R, then g and f for the north, then for the south.
const QRegularExpression countsLine(
    QStringLiteral(R"(^COUNTS g (\d+) f (\d+) R (\d+) gN (\d+) fN (\d+) gS (\d+) fS (\d+)$)"));

// Every line of the proposals in its form, the counts those of the SPOT
// and GROUP lines.
void expectWellFormed(const QString& out)
{
    // Lines are sorted by their first word, so only lines that claim to be SPOT or GROUP are held
    // to a form; TIME and the other lines pass unchecked.
    int spots = 0, groups = 0;
    for (const QString& l : out.split(u'\n', Qt::SkipEmptyParts)) {
        if (l.startsWith(QStringLiteral("SPOT "))) {
            EXPECT_TRUE(spotLine.match(l).hasMatch()) << l.toStdString();
            ++spots;
        } else if (l.startsWith(QStringLiteral("GROUP "))) {
            EXPECT_TRUE(groupLine.match(l).hasMatch()) << l.toStdString();
            ++groups;
        }
    }
    // The COUNTS line's fields are joined back with single spaces, so the regex sees the whole
    // line in one string.
    const QRegularExpressionMatch counts = countsLine.match(line(out, QStringLiteral("COUNTS")).join(u' '));
    ASSERT_TRUE(counts.hasMatch()) << out.toStdString();
    EXPECT_EQ(counts.captured(1).toInt(), groups);
    EXPECT_EQ(counts.captured(2).toInt(), spots);
    // R is ten groups per group plus the spots: 2 groups and 3 spots give 10 * 2 + 3 = 23.
    EXPECT_EQ(counts.captured(3).toInt(), 10 * groups + spots);
    // The hemispheres split the totals, so north and south add up to g, and likewise to f.
    EXPECT_EQ(counts.captured(4).toInt() + counts.captured(6).toInt(), groups);
    EXPECT_EQ(counts.captured(5).toInt() + counts.captured(7).toInt(), spots);
}

TEST(SunMeasureDetectTest, ProposalsOnAPhotoTurnedAndMirrored)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The view of 2015-03-06 09:30 UT (B0 -7.25, P -22.7), north 30 degrees
    // to the left, mirrored.
    spotted::Picture made;
    made.width = 900;
    made.height = 820;
    made.view = {{452.3, 405.8, 380.0}, -7.2498, -22.6766, 30.0, true, 212.78};
    made.blur = 1.0;
    made.noise = 2.0;
    const struct {
        image::Heliographic at;
        double umbra, whole;
    } spots[] = {{{20, -30}, 40, 220}, {{21, -26}, 8, 0}, {{-12, 35}, 60, 320}};
    for (const auto& s : spots) {
        spotted::Spot spot;
        spot.centre = s.at;
        spot.umbraMsh = s.umbra;
        spot.penumbraMsh = s.whole;
        made.spots.push_back(spot);
    }
    const QString path = folder.filePath(QStringLiteral("spots.png"));
    // Rendered, rounded to 8 bits and saved as PNG, so the tool reads an integer photo and has to
    // find the disk on its own.
    ASSERT_TRUE(greyImage(spotted::rounded(spotted::render(made))).save(path));

    const ToolRun run = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--utc"),
                                    QStringLiteral("2015-03-06T09:30"), QStringLiteral("--north"),
                                    QStringLiteral("30"), QStringLiteral("--mirror"), QStringLiteral("--detect")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    expectWellFormed(run.out);
    // The picture's own lines come first.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("TIME ")));
    const QList<QStringList> found = lines(run.out, QStringLiteral("SPOT"));
    ASSERT_EQ(found.size(), 3) << run.out.toStdString();
    EXPECT_EQ(lines(run.out, QStringLiteral("GROUP")).size(), 2);
    EXPECT_EQ(line(run.out, QStringLiteral("COUNTS")).join(u' '),
              QStringLiteral("COUNTS g 2 f 3 R 23 gN 1 fN 2 gS 1 fS 1"));
    for (const auto& s : spots) {
        SCOPED_TRACE(testing::Message() << "spot at " << s.at.latDeg << ", " << s.at.lonDeg);
        bool near = false;
        // A made spot counts as found when any SPOT line lies within 0.3 degree of it in both
        // latitude and CMD; two spots could match one line, which is why the line count is checked
        // first.
        for (const QStringList& f : found)
            near = near || (std::fabs(f[4].toDouble() - s.at.latDeg) < 0.3 && std::fabs(f[6].toDouble() - s.at.lonDeg) < 0.3);
        EXPECT_TRUE(near) << run.out.toStdString();
    }

    // The same file without --detect is read normally and gives no SPOT or COUNTS lines.
    const ToolRun without = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--utc"),
                                        QStringLiteral("2015-03-06T09:30")});
    ASSERT_EQ(without.status, 0);
    EXPECT_TRUE(lines(without.out, QStringLiteral("SPOT")).isEmpty());
    EXPECT_TRUE(line(without.out, QStringLiteral("COUNTS")).isEmpty()) << "nothing proposed unless asked";
}

TEST(SunMeasureDetectTest, TheSevenSpotsOfTheHmiFixture)
{
    // DETECT_FIXTURES must expand to a string literal, since it is pasted before the file name.
    const ToolRun run = sunMeasure(
        {QStringLiteral("--image"), QStringLiteral(DETECT_FIXTURES "/resampled_hmi.fits"), QStringLiteral("--detect")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    expectWellFormed(run.out);
    EXPECT_EQ(lines(run.out, QStringLiteral("SPOT")).size(), 7);
    // Five groups and seven spots, all southern: 10 * 5 + 7 = 57.
    EXPECT_EQ(line(run.out, QStringLiteral("COUNTS")).join(u' '),
              QStringLiteral("COUNTS g 5 f 7 R 57 gN 0 fN 0 gS 5 fS 7"));
}

// FITS pictures whose header says they are no white light: refused with
// the keyword that says so, and nothing printed.
TEST(SunMeasureDetectTest, PicturesThatAreNoWhiteLightAreRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* name;
        std::vector<fits_files::Key> keys;
        const char* said;
    } rows[] = {
        {"a magnetogram", {{"CONTENT", std::string("MAGNETOGRAM")}, {"WAVELNTH", 6173.0}}, "CONTENT 'MAGNETOGRAM' says it is a magnetogram"},
        {"AIA at 171 angstroms", {{"WAVELNTH", 171.0}, {"WAVEUNIT", std::string("angstrom")}, {"TELESCOP", std::string("SDO/AIA")}},
         "says it is in extreme ultraviolet light"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<fits_files::Key> keys = row.keys;
        // DATE-OBS is added to every row, so the picture's time is known and only the content keys
        // can cause the refusal.
        keys.push_back({"DATE-OBS", std::string("2015-03-06T09:30:00")});
        const QString path = folder.filePath(QString::fromUtf8(row.name) + QStringLiteral(".fits"));
        // A 200 by 200 image that is 1000 inside a circle of radius 80 about its middle and 10
        // outside: a disk the tool could take for the Sun, so the refusal comes from the header.
        fits_files::write(path.toStdString(), fits_files::image(-32, 200, 200).withKeys(keys), [](long x, long y) {
            return std::hypot(x - 100.0, y - 100.0) < 80.0 ? 1000.0 : 10.0;
        });
        const ToolRun run = sunMeasure({QStringLiteral("--image"), path, QStringLiteral("--detect")});
        // Refused with status 2, and nothing goes to standard output.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.said))) << run.err.toStdString();
        // Without --detect the picture is read as ever.
        EXPECT_EQ(sunMeasure({QStringLiteral("--image"), path}).status, 0);
    }
}

} // namespace
