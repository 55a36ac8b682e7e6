// The golden traces of the grid for an instant, which are byte for byte what
// grid-trace --utc prints for them (the golden_trace tests check that), read
// back and held against the projection worked out apart from the drawing:
// every vertex within a pixel, and the outline as the first ellipse.

#include "date_picture.h"
#include "drawing_state.h"
#include "sun_orientation.h"
#include "sun_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct GoldenCase {
    const char* name;
    const char* file;
    double b0;
    double p;
    bool mirror;
    int radius;
    int resolution;
    std::vector<std::string> legend;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class DateGridGoldenTrace : public testing::TestWithParam<GoldenCase> {};

TEST_P(DateGridGoldenTrace, LiesWithinAPixelOfTheProjection)
{
    const GoldenCase& c = GetParam();
    const std::vector<std::string> calls = readLines(std::string(GOLDEN_DIR "/") + c.file);
    ASSERT_FALSE(calls.empty()) << c.file;
    const gridtest::DateReadResult read = gridtest::readDatePicture(calls);
    ASSERT_EQ(read.error, "");
    const gridtest::DatePicture& pic = read.picture;

    const grid::Metrics m = grid::metricsOf({c.radius, c.resolution, true, 0});
    EXPECT_EQ(pic.outline, (gridtest::Box{m.left, m.top, m.left + 2LL * c.radius, m.top + 2LL * c.radius}));
    const gridtest::SunReference sun(c.b0, c.p, c.mirror, c.radius, m.left + c.radius, m.top + c.radius);
    const gridtest::MatchResult match = gridtest::matchLines(pic.strokes, gridtest::expectedLines(sun), m.tick, 1.0);
    EXPECT_EQ(match.error, "");

    std::vector<std::string> legend;
    for (const gridtest::Label& line : pic.legend)
        legend.push_back(line.text);
    EXPECT_EQ(legend, c.legend);
}

// The orientation of the second instant as the ephemeris gives it (tested
// on its own against the almanac).
ephemeris::SunOrientation september8 = ephemeris::sunOrientation({2026, 9, 8, 12, 30, 15.0});

INSTANTIATE_TEST_SUITE_P(
    Golden, DateGridGoldenTrace,
    testing::Values(
        // grid-trace --utc 2026-03-06T00:00:00 --radius 2953, with the
        // almanac's B0 and P for that instant.
        GoldenCase{"march_6_direct_600dpi",
                   "utc_2026_03_06.trace",
                   -7.2516,
                   -22.6744,
                   false,
                   2953,
                   600,
                   {"6. 3. 2026 0:00 UT", "B\u2080 \u22127,25\u00B0", "P \u221222,67\u00B0", "L\u2080 176,32\u00B0",
                    "pr\u016Fm\u011Br 250 mm"}},
        GoldenCase{"september_8_mirrored_300dpi",
                   "utc_2026_09_08_mirror_300dpi.trace",
                   september8.b0,
                   september8.p,
                   true,
                   1181,
                   300,
                   {"8. 9. 2026 12:30:15 UT", "B\u2080 +7,25\u00B0", "P +22,77\u00B0", "L\u2080 231,10\u00B0",
                    "pr\u016Fm\u011Br 200 mm"}}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

} // namespace
