// The date grid's frame on the recording canvas: its pens and fonts, its
// legend, and the radii whose drawing fits 32-bit pixels.

#include "date_grid.h"
#include "date_grid_legend.h"
#include "date_picture.h"
#include "drawing_state.h"
#include "trace_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gridtest::DatePicture;

grid::DateGridOptions options(std::int32_t radius, std::int32_t resolution, std::int32_t lineFactor)
{
    return {{-7.25, -22.7, 123.456}, "6. 3. 2026 0:00 UT", radius, resolution, lineFactor, 250, false};
}

gridtest::DateReadResult drawAndRead(const grid::DateGridOptions& o, int fontSize)
{
    grid::TraceCanvas canvas(fontSize);
    grid::drawDateGrid(canvas, o);
    return gridtest::readDatePicture(canvas.calls());
}

// ---- pens and fonts -----------------------------------------------------------

struct PenCase {
    std::string name;
    std::int32_t resolution;
    std::int32_t lineFactor;
    int fontSize;
    std::int32_t radius;
    int mainPen;
    int thinPen;
    int margin;
};

void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class DateGridPens : public testing::TestWithParam<PenCase> {};

// The main grid's print-scale pens and margins: the main pen from the start,
// the outline first, the thin pen for the axis marks, the legend at three
// times the labels' size, and the pen at 1 and the font as found at the end.
TEST_P(DateGridPens, UsesTheMainGridsPrintPensAndRestoresTheFont)
{
    const PenCase& c = GetParam();
    const gridtest::DateReadResult read = drawAndRead(options(c.radius, c.resolution, c.lineFactor), c.fontSize);
    ASSERT_EQ(read.error, "");
    const DatePicture& pic = read.picture;
    EXPECT_EQ(pic.mainPen, c.mainPen);
    EXPECT_EQ(pic.outline, (gridtest::Box{c.margin, c.margin, c.margin + 2LL * c.radius, c.margin + 2LL * c.radius}));
    EXPECT_EQ(pic.thinPen, c.thinPen);
    EXPECT_EQ(pic.legendFontSize, 3 * c.fontSize);
    EXPECT_EQ(pic.finalPen, 1);
    EXPECT_EQ(pic.finalFontSize, c.fontSize);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, DateGridPens,
    testing::Values(PenCase{"print_600dpi_factor_3", 600, 3, 8, 2953, 3, 2, 189},
                    // Round(2.5) and Round(1.33): ties go to the even width.
                    PenCase{"print_300dpi_factor_5", 300, 5, 8, 1476, 2, 1, 94},
                    PenCase{"factor_0_hairlines", 600, 0, 8, 2953, 0, 0, 189},
                    PenCase{"font_10_points", 600, 10, 10, 1181, 10, 5, 189}),
    [](const testing::TestParamInfo<PenCase>& info) { return info.param.name; });

// ---- the legend -----------------------------------------------------------------

TEST(DateGridLegend, NamesTheInstantTheOrientationAndTheDiameter)
{
    const gridtest::DateReadResult read = drawAndRead(options(2953, 600, 3), 8);
    ASSERT_EQ(read.error, "");
    std::vector<std::string> texts;
    for (const gridtest::Label& line : read.picture.legend)
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"6. 3. 2026 0:00 UT", "B\u2080 \u22127,25\u00B0", "P \u221222,70\u00B0",
                                               "L\u2080 123,46\u00B0", "pr\u016Fm\u011Br 250 mm"}));
}

// B0 and P with their sign as the dialog "Poloha Slunce" writes them, and L0
// without one.
TEST(DateGridLegend, WritesDegreesWithTwoDecimalsADecimalCommaAndATrueMinus)
{
    const struct {
        const char* name;
        double value;
        const char* signedText;
        const char* longitudeText;
    } rows[] = {
        {"negative", -7.25, "\u22127,25\u00B0", "7,25\u00B0"},
        {"positive", 22.7, "+22,70\u00B0", "22,70\u00B0"},
        // 7.245 is stored a little above 7.245.
        {"half way as stored", 7.245, "+7,25\u00B0", "7,25\u00B0"},
        {"small negative is unsigned zero", -0.004, "0,00\u00B0", "0,00\u00B0"},
        {"small positive is unsigned zero", 0.004, "0,00\u00B0", "0,00\u00B0"},
        {"rounds up to a full turn", 359.996, "+360,00\u00B0", "0,00\u00B0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(grid::signedDegrees(row.value), row.signedText);
        EXPECT_EQ(grid::longitudeDegrees(row.value), row.longitudeText);
    }
}

// ---- 32-bit pixels ----------------------------------------------------------------

constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();

struct RangeCase {
    std::string name;
    std::int64_t radius;
    std::int32_t resolution;
    bool fits;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class DateGridPixelRange : public testing::TestWithParam<RangeCase> {};

TEST_P(DateGridPixelRange, RefusesRadiiWhoseDrawingLeaves32Bits)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(grid::dateGridFitsPixelRange(c.radius, c.resolution, 8), c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Radii, DateGridPixelRange,
    testing::Values(RangeCase{"print_disk_600dpi", 2953, 600, true},
                    RangeCase{"radius_6000", 6000, 600, true},
                    RangeCase{"zero", 0, 600, true},
                    RangeCase{"negative", -2953, 600, true},
                    RangeCase{"a_billion_pixels", 1000000000, 600, true},
                    RangeCase{"box_past_int32", 1073741824, 600, false},
                    RangeCase{"negative_box_past_int32", -1073741825, 600, false},
                    RangeCase{"radius_itself_past_int32", 2147483648LL, 600, false},
                    RangeCase{"largest_diameter_at_600dpi", 25363980083, 600, false}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

std::int64_t largestFitting(std::int32_t resolution)
{
    std::int64_t lo = 0;            // fits
    std::int64_t hi = int32Max + 1; // does not
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (grid::dateGridFitsPixelRange(mid, resolution, 8) ? lo : hi) = mid;
    }
    return lo;
}

// The coordinates of every call, as recorded.
std::vector<long long> coordinates(const std::vector<std::string>& calls)
{
    std::vector<long long> out;
    for (const std::string& call : calls) {
        std::string_view rest(call);
        std::size_t numbers = 0;
        if (rest.starts_with("Ellipse"))
            numbers = 4;
        else if (rest.starts_with("MoveTo") || rest.starts_with("LineTo") || rest.starts_with("TextOut"))
            numbers = 2;
        rest.remove_prefix(std::min(rest.size(), rest.find(' ') + 1));
        for (std::size_t k = 0; k < numbers; ++k) {
            long long v = 0;
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
            out.push_back(v);
            rest.remove_prefix(std::min(rest.size(), static_cast<std::size_t>(end - rest.data()) + 1));
        }
    }
    return out;
}

// The legend stands further below the disk than anything of the main grid,
// so the largest radius is smaller than the main grid's; drawn, it reaches
// close to 2^31 - 1 without wrapping round, and the accepted radii form one
// unbroken range.
TEST(DateGridPixelRangeEdge, LargestAcceptedRadiusDrawsWithinAndCloseTo32Bits)
{
    const std::int64_t r = largestFitting(600);
    EXPECT_FALSE(grid::dateGridFitsPixelRange(r + 1, 600, 8));
    EXPECT_LT(r, 1073741824 - 300);
    EXPECT_TRUE(grid::fitsPixelRange(r + 1, grid::metricsOf({0, 600, true, 0})))
        << "the main grid's check lets through a radius that the date grid cannot draw";
    for (const std::int64_t smaller : {r - 1, r / 2, std::int64_t{1}})
        EXPECT_TRUE(grid::dateGridFitsPixelRange(smaller, 600, 8)) << smaller;

    grid::TraceCanvas canvas(8);
    grid::drawDateGrid(canvas, options(static_cast<std::int32_t>(r), 600, 3));
    const std::vector<long long> values = coordinates(canvas.calls());
    ASSERT_FALSE(values.empty());
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_GE(*low, 0);
    EXPECT_LE(*high, int32Max);
    EXPECT_GE(*high, int32Max - 1000);
}

} // namespace
