// The CSV files: what each column holds, and the files read back by
// Python's csv module as the rows they were written from.

#include "measurement_csv.h"

#include "c_locale.h"
#include "fixed_text.h"
#include "location_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace measure;
using image::PicturePoint;

namespace {

// A disk centred at (1023.412, 1019.877) with radius 987.21; b0 -7.2516 and P -22.6745 go to the
// CSV unchanged, L0 176.32239 and the rotation number 2308.51018 rounded to four decimals.
const SunInPicture sun{{{1023.412, 1019.877, 987.21}, -7.2516, -22.6745, 40.0, true, 213.3}, 176.32239, 2308.51018};
const ephemeris::UtcInstant instant{2026, 3, 6, 9, 30, 0.0};

Measurement twoGroups()
{
    Measurement m;
    // Group 1 has one spot on the disk and one at (5000, 5000), far outside the radius of about
    // 987 pixels.
    m.apply(InsertGroup{Group{1, {*image::pictureOf(sun.view, {12.3456, -45.6789}), {5000, 5000}}}});
    // The group number 3 leaves a gap after 1, showing that the written number is the group's own
    // and not its position.
    m.apply(InsertGroup{Group{3, {*image::pictureOf(sun.view, {-20.0, 30.0})}}});
    return m;
}

// The same rows with a decimal point in the Czech C locale, whose decimal
// sign is a comma.
TEST(MeasurementCsvTest, APositionRowPerSpot)
{
    for (const char* locale : numberLocales) {
        SCOPED_TRACE(locale);
        const ScopedCLocale inLocale(locale);
        const std::vector<CsvRow> rows = positionRows(twoGroups(), sun, instant);
        // A header and one row for each of the three spots, including the spot off the disk.
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], (CsvRow{"ut", "group", "spot", "x", "y", "lat", "cmd", "carr", "rr", "pa", "loc", "b0", "p",
                                   "l0", "cr", "disk_cx", "disk_cy", "disk_r"}));
        const CsvRow& first = rows[1];
        const PicturePoint at = twoGroups().groups()[0].spots[0];
        const SpotPosition p = *spotPosition(sun, at);
        double carrington = 0.0;
        // The Carrington longitude is read back from its text, to be checked against L0
        // independently of the fixed-point formatting.
        std::from_chars(first[7].data(), first[7].data() + first[7].size(), carrington);
        // The location rounds the latitude 12.3456 to N12 and the negative central-meridian
        // distance -45.6789 to E46.
        EXPECT_EQ(first, (CsvRow{"2026-03-06T09:30:00", "1", "1", fixedText(at.x, 1), fixedText(at.y, 1), "12.3456",
                                 "-45.6789", fixedText(p.carringtonDeg, 4), fixedText(p.radii, 4),
                                 fixedText(p.positionAngleDeg, 2), "N12E46", "-7.2516", "-22.6745", "176.3224",
                                 "2308.5102", "1023.412", "1019.877", "987.210"}));
        // 176.32239 − 45.6789 = 130.64349; a tolerance of 0.00005 allows for the four-decimal
        // rounding of the written value.
        EXPECT_NEAR(carrington, 176.32239 - 45.6789, 0.00005);
        // A spot off the disk keeps its place and number, without a position.
        EXPECT_EQ(rows[2], (CsvRow{"2026-03-06T09:30:00", "1", "2", "5000.0", "5000.0", "", "", "", "", "", "",
                                   "-7.2516", "-22.6745", "176.3224", "2308.5102", "1023.412", "1019.877", "987.210"}));
        EXPECT_EQ(rows[3][1], "3");
        EXPECT_EQ(rows[3][2], "1");
        // Latitude −20 and distance +30 give S20W30.
        EXPECT_EQ(rows[3][10], "S20W30");
    }
}

TEST(MeasurementCsvTest, TheCountsInOneRow)
{
    // Only on-disk spots count: group 1 keeps one spot north and group 3 one south, so g = 2, f =
    // 2 and R = 10·2 + 2 = 22.
    EXPECT_EQ(countRows(twoGroups(), sun, instant),
              (std::vector<CsvRow>{{"ut", "g", "f", "R", "gn", "gs", "fn", "fs"},
                                   {"2026-03-06T09:30:00", "2", "2", "22", "1", "1", "1", "1"}}));
    // With no groups every count is 0, and the text ends each row with CRLF.
    EXPECT_EQ(countsCsv(Measurement(), sun, instant), "ut,g,f,R,gn,gs,fn,fs\r\n2026-03-06T09:30:00,0,0,0,0,0,0,0\r\n");
}

// The rows Python's csv module reads from a file of these bytes.
std::vector<CsvRow> readByPython(const std::string& bytes)
{
    // mkstemp needs the trailing XXXXXX to make a unique name and changes path in place, so path
    // then names the file created.
    std::string path = testing::TempDir() + "measure-csv-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || close(fd) != 0) {
        ADD_FAILURE() << "cannot write " << path;
        return {};
    }
    // Stderr is merged into the pipe so that a Python error appears in the failure message.
    const std::string command = "python3 '" + std::string(READ_CSV_SCRIPT) + "' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pipe ? pclose(pipe) : -1;
    std::remove(path.c_str());
    if (status != 0) {
        ADD_FAILURE() << command << " failed: " << output;
        return {};
    }
    // The script's output is read as JSON: an array of rows, each an array of strings.
    return nlohmann::json::parse(output).get<std::vector<CsvRow>>();
}

TEST(MeasurementCsvTest, PythonsCsvReaderReadsTheRowsThatWereWritten)
{
    // Cells with commas, quotes, CRLF and LF, leading and trailing spaces, non-ASCII text and
    // empty strings must all be quoted so that Python reads them back unchanged.
    const std::vector<CsvRow> awkward{
        {"plain", "with, comma", "with \"quotes\"", "\"quoted\"", "line\r\nbreak", "line\nfeed", ""},
        {" leading space", "trailing space ", "Slunce – skupina č. 3", "", "", "", ","},
    };
    const Measurement m = twoGroups();
    for (const std::vector<CsvRow>& rows : {positionRows(m, sun, instant), countRows(m, sun, instant), awkward})
        EXPECT_EQ(readByPython(csvText(rows)), rows);
}

} // namespace
