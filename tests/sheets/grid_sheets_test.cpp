// The tool grid-sheets, run as a user runs it: its pages, their dates and
// the Sun's orientation read back and held against sun-ephemeris, the sheet
// measured on rendered pages, and its refusals.

#include "command/command_error.h"
#include "document_reading.h"
#include "drawing_state.h"
#include "page_measuring.h"
#include "pdf_maker.h"
#include "qstring_printing.h"
#include "sheet_files.h"
#include "sheets/sheet_set.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cmath>

using namespace test_support;

namespace {

constexpr int renderDpi = 600;

class GridSheetsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file(const QString& name) const { return dir.filePath(name); }

    // Runs the tool, writing `name` in the test's folder, and expects it to
    // succeed.
    QString write(const QStringList& args, const QString& name = QStringLiteral("sheets.pdf"))
    {
        const ToolRun run = runGridSheets(args + QStringList{QStringLiteral("-o"), file(name)});
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_TRUE(QFile::exists(file(name)));
        return file(name);
    }

    QTemporaryDir dir;
};

// Degrees as the legend writes them, with two decimals and a decimal comma:
// B0 and P with their sign ("−7,25°", "+1,98°", a true minus; none for a
// value that rounds to zero), L0 without.
QString legendDegrees(double value, bool withSign)
{
    const QString digits = QString::number(std::fabs(value), 'f', 2).replace(u'.', u',');
    if (!withSign || digits == u"0,00")
        return digits + u'°';
    return (value < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + digits + u'°';
}

// The value after `name` in sun-ephemeris's line.
double ephemerisValue(const QString& line, const QString& name)
{
    const QStringList fields = line.split(u' ');
    const qsizetype at = fields.indexOf(name);
    EXPECT_GE(at, 0) << name.toStdString() << " in " << line.toStdString();
    return at >= 0 && at + 1 < fields.size() ? fields[at + 1].toDouble() : NAN;
}

} // namespace

// Every page in order, also where the set is drawn in two parts at once and
// joined.
TEST_F(GridSheetsTest, WritesAPageOfThePaperForEveryStepFromTheFirstDayToTheLast)
{
    const struct {
        const char* name;
        QStringList args;
        QDate from;
        int every;
        int pages;
        QSizeF points;
    } rows[] = {
        {"every third day on A4", {"--from", "2026-03-01", "--to", "2026-03-10", "--every", "3"}, {2026, 3, 1}, 3, 4,
         {595, 842}},
        {"a fortnight into the next year on A3, drawn in two parts",
         {"--from", "2026-12-25", "--to", "2027-01-07", "--paper", "A3"},
         {2026, 12, 25},
         1,
         14,
         {842, 1191}},
        {"a step past the last day on Letter",
         {"--from", "2026-06-01", "--to", "2026-06-05", "--every", "7", "--paper", "letter"},
         {2026, 6, 1},
         7,
         1,
         {612, 792}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString pdf = write(row.args + QStringList{"--time", "10:00", "--zone", "Europe/Prague", "--diameter",
                                                         "100"});
        EXPECT_EQ(pageCount(pdf), row.pages);
        EXPECT_EQ(pageSizePoints(pdf), row.points);
        for (int page = 1; page <= row.pages; ++page) {
            const QDateTime day(row.from.addDays((page - 1) * row.every), QTime(10, 0), QTimeZone("Europe/Prague"));
            const QString title = day.toString(QStringLiteral("d. M. yyyy H:mm")) +
                                  (day.isDaylightTime() ? QStringLiteral(" SELČ") : QStringLiteral(" SEČ"));
            EXPECT_TRUE(pageText(pdf, page).startsWith(title)) << page << ": " << pageText(pdf, page).toStdString();
        }
    }
}

// Ten sheets are drawn in two parts and joined: the mark, the title and the
// program's version are those of the whole.
TEST_F(GridSheetsTest, TheFileAsksToBePrintedAt100PercentAndSaysWhatItHoldsAndWhatMadeIt)
{
    const QString pdf = write({"--from", "2027-01-01", "--to", "2027-01-10", "--time", "10:00", "--zone",
                               "Europe/Prague", "--diameter", "150"});
    QPDF document;
    document.processFile(pdf.toLocal8Bit().constData());
    QPDFObjectHandle scaling = document.getRoot().getKey("/ViewerPreferences").getKey("/PrintScaling");
    ASSERT_TRUE(scaling.isName());
    EXPECT_EQ(scaling.getName(), "/None");
    EXPECT_EQ(QString::fromStdString(document.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value()),
              QStringLiteral("Tarmelová síť: listy 1. 1. 2027 až 10. 1. 2027, 10:00 Europe/Prague, průměr 150 mm"));
    expectMadeByThisVersion(document);
}

// The zone is the computer's (Prague, for these tests) unless another is
// given; on the day summer time starts, 2:30 does not exist and the sheet
// says which instant it is for instead.
TEST_F(GridSheetsTest, EachPageHasItsDayInCzechFormInUTAndTheSunOfThatInstant)
{
    const QString pdf = write({"--from", "2026-03-27", "--to", "2026-03-31", "--time", "02:30", "--diameter", "100"});
    ASSERT_EQ(pageCount(pdf), 5);
    const struct {
        int page;
        const char* local;
        const char* universal;
        const char* note;
        const char* utc; // for sun-ephemeris
    } rows[] = {
        {1, "27. 3. 2026 2:30 SEČ", "27. 3. 2026 1:30 UT", nullptr, "2026-03-27T01:30"},
        {3, "29. 3. 2026 3:30 SELČ", "29. 3. 2026 1:30 UT",
         "Čas 2:30 tento den není (posun hodin), list je pro 3:30 SELČ.", "2026-03-29T01:30"},
        {4, "30. 3. 2026 2:30 SELČ", "30. 3. 2026 0:30 UT", nullptr, "2026-03-30T00:30"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        const QStringList lines = pageText(pdf, row.page).split(u'\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], QString::fromUtf8(row.local));
        EXPECT_EQ(lines[1], QString::fromUtf8(row.universal));
        if (row.note) {
            EXPECT_TRUE(lines.contains(QString::fromUtf8(row.note))) << lines.join(u'|').toStdString();
        }
        EXPECT_EQ(lines.filter(QStringLiteral("posun hodin")).size(), row.note ? 1 : 0);

        // The legend's instant is the title's UT line.
        EXPECT_EQ(lines.count(QString::fromUtf8(row.universal)), 2);
        const QString sun = sunEphemeris(QString::fromLatin1(row.utc));
        const struct {
            const char* name;
            const char* legend;
            bool withSign;
        } values[] = {{"B0", "B₀", true}, {"P", "P", true}, {"L0", "L₀", false}};
        for (const auto& value : values) {
            const QString line = QString::fromUtf8(value.legend) + u' ' +
                                 legendDegrees(ephemerisValue(sun, QString::fromLatin1(value.name)), value.withSign);
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in " << lines.join(u'|').toStdString();
        }
    }
}

// Every sheet measured on its first page rendered at 600 dpi: nothing
// nearer than 8 mm to any edge, the notes' rules ending 8 mm from the right
// edge, and the disk at true size, centred across the page.
TEST_F(GridSheetsTest, EverythingStaysEightMillimetresFromTheEdgesAndTheDiskIsTrueSize)
{
    // The largest diameter whose sheets fit A4; 150 mm must. On this day
    // P turns the axis marks and the equator's ends away from the row and
    // the column through the disk's centre, where the outline is measured.
    SheetSetRequest largest{{2026, 3, 6}, {2026, 3, 6}, 1, {1, 0}, QTimeZone("Europe/Prague"), 150};
    ASSERT_NO_THROW(prepareSheetSet(largest));
    for (;;) {
        SheetSetRequest next = largest;
        ++next.diameterMm;
        try {
            prepareSheetSet(next);
            largest = next;
        } catch (const CommandError&) {
            break;
        }
    }

    const struct {
        const char* name;
        std::int32_t diameterMm;
        SheetPaper paper;
        bool mirror;
        bool measureDisk;
    } rows[] = {
        {"100 mm on A4", 100, SheetPaper::A4, false, true},
        {"the largest disk that A4 takes", largest.diameterMm, SheetPaper::A4, false, true},
        {"a projection on Letter", 120, SheetPaper::Letter, true, true},
        {"a 1 mm disk, its legend wider than it, on A3", 1, SheetPaper::A3, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList args{"--from", "2026-03-06", "--to", "2026-03-06", "--time", "01:00", "--zone", "Europe/Prague",
                         "--diameter", QString::number(row.diameterMm), "--paper", paperName(row.paper)};
        if (row.mirror)
            args << "--mirror";
        const QString pdf = write(args);
        const QImage page = renderPage(pdf, renderDpi);
        ASSERT_FALSE(page.isNull());
        const QRect ink = inkBox(page);
        // A pixel is dark when a line touches it, so the ink may show up to a
        // pixel nearer than it lies.
        const double pixel = pixelsToMm(1, renderDpi);
        EXPECT_GE(pixelsToMm(ink.left(), renderDpi), 8.0 - pixel);
        EXPECT_GE(pixelsToMm(ink.top(), renderDpi), 8.0 - pixel);
        EXPECT_GE(pixelsToMm(page.width() - 1 - ink.right(), renderDpi), 8.0 - pixel);
        EXPECT_GE(pixelsToMm(page.height() - 1 - ink.bottom(), renderDpi), 8.0 - pixel);
        EXPECT_NEAR(pixelsToMm(page.width() - 1 - ink.right(), renderDpi), 8.0, 0.3);
        if (!row.measureDisk)
            continue;

        // Where the layout puts the disk, to find it; its size and place
        // across are measured.
        SheetSetRequest request = largest;
        request.diameterMm = row.diameterMm;
        request.paper = row.paper;
        request.mirror = row.mirror;
        const SheetSet set = prepareSheetSet(request);
        const grid::Metrics m = grid::metricsOf({0, sheetResolution, true, 0});
        const double scale = double(renderDpi) / sheetResolution;
        const double diameter = 2.0 * grid::printScaleRadius(row.diameterMm, sheetResolution) * scale;
        const QRectF expected((set.layout.gridOrigin.x() + m.left) * scale, (set.layout.gridOrigin.y() + m.top) * scale,
                              diameter, diameter);
        const auto outline = measureOutlineNear(page, expected, mmToPixels(2, renderDpi));
        ASSERT_TRUE(outline);
        // The main pen of line width 3 at 1200 dpi.
        const double penMm = 6 * 25.4 / sheetResolution;
        EXPECT_NEAR(pixelsToMm(outline->right - outline->left, renderDpi) - penMm, row.diameterMm, 0.2);
        EXPECT_NEAR(pixelsToMm(outline->bottom - outline->top, renderDpi) - penMm, row.diameterMm, 0.2);
        EXPECT_NEAR(pixelsToMm(outline->centreX(), renderDpi), pixelsToMm(page.width(), renderDpi) / 2, 0.3);
    }
}

// A refused command line or request leaves the folder as it was: the file
// that was there unchanged, no other file, no temporary one.
TEST_F(GridSheetsTest, EachRefusalSaysWhyWithStatus2AndLeavesNoFile)
{
    const QStringList good{"--from", "2027-01-01", "--to", "2027-01-02", "--time", "10:00", "--zone", "UTC",
                           "--diameter", "100"};
    // The arguments that replace those of `good`, and the output.
    const struct {
        const char* name;
        QStringList changes;
        const char* output;
        const char* says;
    } rows[] = {
        {"a day before 1950", {"--from", "1949-12-31"}, "sheets.pdf", "je mimo roky 1950 až 2100"},
        {"a day after 2100", {"--to", "2101-01-01"}, "sheets.pdf", "je mimo roky 1950 až 2100"},
        {"the last day before the first", {"--from", "2027-01-03"}, "sheets.pdf", "je před počátečním"},
        {"too many sheets", {"--from", "1950-01-01", "--to", "2100-12-31"}, "sheets.pdf", "nejvýš může mít 1000"},
        {"a day that does not exist", {"--from", "2027-02-29"}, "sheets.pdf", "bad value for --from"},
        {"a date of another form", {"--to", "2027-1-2"}, "sheets.pdf", "bad value for --to"},
        {"a time that does not exist", {"--time", "24:00"}, "sheets.pdf", "bad value for --time"},
        {"an unknown zone", {"--zone", "Europe/Atlantis"}, "sheets.pdf", "unknown time zone"},
        {"a step of no days", {"--every", "0"}, "sheets.pdf", "bad value for --every"},
        {"no diameter", {"--diameter", "0"}, "sheets.pdf", "bad value for --diameter"},
        {"a diameter larger than A4 takes", {"--diameter", "200"}, "sheets.pdf",
         "Listy s diskem o průměru 200 mm se nevejdou na papír A4"},
        {"a diameter that A3 takes but Letter not", {"--diameter", "200", "--paper", "Letter"}, "sheets.pdf",
         "nevejdou na papír Letter"},
        {"a diameter beyond the drawing's range", {"--diameter", "2000000000"}, "sheets.pdf",
         "se nevejde do rozsahu kreslení"},
        {"a line width that is not in the box", {"--line-index", "10"}, "sheets.pdf", "bad value for --line-index"},
        {"an unknown paper", {"--paper", "A5"}, "sheets.pdf", "bad value for --paper"},
        {"an unknown option", {"--colour", "red"}, "sheets.pdf", "unknown option --colour"},
        {"an option without its value", {"--time"}, "sheets.pdf", "missing value for --time"},
        {"no output", {}, nullptr, "are needed"},
        {"a folder that does not exist", {}, "missing/sheets.pdf", "neexistuje"},
        {"a folder for the file", {}, ".", "je to složka"},
    };
    const QByteArray old("the sheets that were here");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QFile existing(file(QStringLiteral("sheets.pdf")));
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write(old);
        }
        QStringList args = good;
        if (row.output)
            args << "-o" << file(QString::fromLatin1(row.output));
        // An option given again overrides the first.
        args += row.changes;
        const ToolRun run = runGridSheets(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(row.says))) << run.errors.toStdString();
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("sheets.pdf")});
        QFile existing(file(QStringLiteral("sheets.pdf")));
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), old);
    }
}
