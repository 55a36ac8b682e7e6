#include "drawing_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

using grid::DrawingState;
using grid::Metrics;

constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();

TEST(DrawingStateTest, StartsWithTheScreenDiskOfRadius500AndA600DpiResolution)
{
    const DrawingState state;
    EXPECT_EQ(state.radius, 500);
    EXPECT_EQ(state.resolution, 600);
    EXPECT_FALSE(state.printScale);
}

// ---- metrics ---------------------------------------------------------------

struct MetricsCase {
    std::string name;
    bool printScale;
    std::int32_t resolution;
    Metrics expected;
};

void PrintTo(const MetricsCase& c, std::ostream* os) { *os << c.name; }

class MetricsOf : public testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsOf, GivesMarginsTickAndLabelOffset)
{
    const MetricsCase& c = GetParam();
    DrawingState state;
    state.printScale = c.printScale;
    state.resolution = c.resolution;
    const Metrics m = grid::metricsOf(state);
    EXPECT_EQ(m.left, c.expected.left);
    EXPECT_EQ(m.top, c.expected.top);
    EXPECT_EQ(m.tick, c.expected.tick);
    EXPECT_EQ(m.off, c.expected.off);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, MetricsOf,
    testing::Values(
        MetricsCase{"screen", false, 600, {30, 80, 3, 6}},
        // Screen metrics are fixed pixel counts, whatever resolution was
        // last set for printing.
        MetricsCase{"screen_after_printing_at_300dpi", false, 300, {30, 80, 3, 6}},
        MetricsCase{"print_600dpi", true, 600, {189, 189, 17, 28}},
        MetricsCase{"print_300dpi", true, 300, {94, 94, 8, 14}},
        MetricsCase{"print_1200dpi", true, 1200, {378, 378, 33, 57}},
        MetricsCase{"print_96dpi", true, 96, {30, 30, 3, 5}}),
    [](const testing::TestParamInfo<MetricsCase>& info) { return info.param.name; });

// At 381 dpi the factor is 15 pixels per millimetre, and the tick of 0.7 mm
// comes to 10.5 pixels; at 1143 dpi to 31.5. Both go to the even neighbour.
// At 1143 dpi the product must be formed in extended precision: with 0.7 as a
// double it falls just short of 31.5 and gives 31.
INSTANTIATE_TEST_SUITE_P(
    TickTies, MetricsOf,
    testing::Values(
        MetricsCase{"tick_10_5_to_even", true, 381, {120, 120, 10, 18}},
        MetricsCase{"tick_31_5_to_even_in_extended_precision", true, 1143, {360, 360, 32, 54}}),
    [](const testing::TestParamInfo<MetricsCase>& info) { return info.param.name; });

// ---- pen widths ------------------------------------------------------------

struct PenCase {
    std::string name;
    std::int32_t resolution;
    std::int32_t lineFactor;
    int main;
    int thin;
};

void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class PrintPenWidths : public testing::TestWithParam<PenCase> {};

TEST_P(PrintPenWidths, ScaleWithResolutionAndLineFactor)
{
    const PenCase& c = GetParam();
    const grid::PenWidths pens = grid::printPenWidths(c.resolution, c.lineFactor);
    EXPECT_EQ(pens.main, c.main);
    EXPECT_EQ(pens.thin, c.thin);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PrintPenWidths,
    testing::Values(
        PenCase{"factor_3_at_600dpi", 600, 3, 3, 2},
        PenCase{"factor_1_at_600dpi", 600, 1, 1, 1},
        PenCase{"factor_10_at_1200dpi", 1200, 10, 20, 11},
        PenCase{"factor_3_at_300dpi", 300, 3, 2, 1},
        PenCase{"no_selection_gives_hairlines", 600, 0, 0, 0}),
    [](const testing::TestParamInfo<PenCase>& info) { return info.param.name; });

// Main widths of 0.5 and 2.5 pixels go to the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    Ties, PrintPenWidths,
    testing::Values(
        PenCase{"factor_1_at_300dpi_half_to_zero", 300, 1, 0, 0},
        PenCase{"factor_5_at_300dpi_two_and_half_to_two", 300, 5, 2, 1},
        PenCase{"factor_2_at_150dpi_half_to_zero", 150, 2, 0, 0}),
    [](const testing::TestParamInfo<PenCase>& info) { return info.param.name; });

// ---- radius ----------------------------------------------------------------

struct RadiusCase {
    std::string name;
    std::int32_t diameter;
    std::int32_t resolution;
    std::int64_t radius;
};

void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.name; }

class PrintScaleRadius : public testing::TestWithParam<RadiusCase> {};

TEST_P(PrintScaleRadius, IsHalfTheDiameterInDevicePixels)
{
    const RadiusCase& c = GetParam();
    EXPECT_EQ(grid::printScaleRadius(c.diameter, c.resolution), c.radius);
}

INSTANTIATE_TEST_SUITE_P(
    Diameters, PrintScaleRadius,
    testing::Values(
        RadiusCase{"d250_at_600dpi", 250, 600, 2953},
        RadiusCase{"d250_at_300dpi", 250, 300, 1476},
        RadiusCase{"d200_at_300dpi", 200, 300, 1181},
        RadiusCase{"zero", 0, 600, 0},
        RadiusCase{"negative_diameter", -250, 600, -2953},
        // 127 dpi is 5 pixels per millimetre: 1 mm and 5 mm give radii of
        // 2.5 and 12.5 pixels, which go to the even neighbour.
        RadiusCase{"tie_2_5_to_even", 1, 127, 2},
        RadiusCase{"tie_12_5_to_even", 5, 127, 12},
        RadiusCase{"negative_tie_to_even", -1, 127, -2},
        // Radii beyond 32 bits are given exactly, for the caller to refuse.
        RadiusCase{"largest_diameter", 2147483647, 600, 25363980083},
        RadiusCase{"smallest_diameter", -2147483647 - 1, 600, -25363980094},
        RadiusCase{"largest_diameter_and_resolution", 2147483647, 2147483647, 90781220750638201}),
    [](const testing::TestParamInfo<RadiusCase>& info) { return info.param.name; });

TEST(ScreenRadius, IsTwiceTheDiameterWithoutWrapping)
{
    EXPECT_EQ(grid::screenRadius(250), 500);
    EXPECT_EQ(grid::screenRadius(0), 0);
    EXPECT_EQ(grid::screenRadius(-250), -500);
    EXPECT_EQ(grid::screenRadius((1 << 30) - 1), 2147483646);
    EXPECT_EQ(grid::screenRadius(1 << 30), 2147483648LL);
    EXPECT_EQ(grid::screenRadius(-(1 << 30)), -2147483648LL);
    EXPECT_EQ(grid::screenRadius(-2147483647 - 1), -4294967296LL);
}

// ---- pixel range -----------------------------------------------------------

const Metrics screenMetrics{30, 80, 3, 6};
const Metrics print600Metrics{189, 189, 17, 28};

struct RangeCase {
    std::string name;
    std::int64_t radius;
    Metrics metrics;
    bool fits;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class FitsPixelRange : public testing::TestWithParam<RangeCase> {};

TEST_P(FitsPixelRange, RefusesRadiiWhoseDrawingLeaves32Bits)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(grid::fitsPixelRange(c.radius, c.metrics), c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Radii, FitsPixelRange,
    testing::Values(
        RangeCase{"default_screen_disk", 500, screenMetrics, true},
        RangeCase{"print_disk_600dpi", 2953, print600Metrics, true},
        RangeCase{"zero", 0, screenMetrics, true},
        RangeCase{"negative", -500, screenMetrics, true},
        RangeCase{"a_billion_pixels", 1000000000, screenMetrics, true},
        RangeCase{"minus_a_billion_pixels", -1000000000, screenMetrics, true},
        // The box's far edge left + 2r is past 2^31 - 1.
        RangeCase{"box_past_int32", 1073741824, screenMetrics, false},
        RangeCase{"negative_box_past_int32", -1073741825, screenMetrics, false},
        RangeCase{"radius_itself_past_int32", 2147483648LL, screenMetrics, false},
        RangeCase{"negative_radius_past_int32", -2147483649LL, screenMetrics, false},
        RangeCase{"largest_diameter_at_600dpi", 25363980083, print600Metrics, false}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// The largest radius that is accepted, found by bisection; the range of
// accepted radii must be one unbroken interval around zero.
std::int64_t largestFitting(const Metrics& m, std::int64_t sign)
{
    std::int64_t lo = 0;                 // fits
    std::int64_t hi = int32Max + 1;      // does not
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (grid::fitsPixelRange(sign * mid, m) ? lo : hi) = mid;
    }
    return sign * lo;
}

struct EdgeCase {
    std::string name;
    Metrics metrics;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class PixelRangeEdge : public testing::TestWithParam<EdgeCase> {};

// Far corner of the drawing: the bottom axis mark ends at top + 2r + 2 off.
// A radius whose drawing reaches past 2^31 - 1 must be refused; one a few
// hundred pixels short of that is drawable and must be accepted.
TEST_P(PixelRangeEdge, LargestAcceptedRadiusKeepsTheFarAxisMarkInRange)
{
    const Metrics& m = GetParam().metrics;
    const std::int64_t r = largestFitting(m, +1);
    EXPECT_TRUE(grid::fitsPixelRange(r, m));
    EXPECT_FALSE(grid::fitsPixelRange(r + 1, m));
    EXPECT_LE(m.top + 2 * r + 2 * m.off, int32Max);
    EXPECT_LE(m.left + 2 * r + 3 * m.off, int32Max);
    EXPECT_GE(r, (int32Max - m.top) / 2 - 500);
    for (std::int64_t smaller : {r - 1, r / 2, std::int64_t{1}})
        EXPECT_TRUE(grid::fitsPixelRange(smaller, m)) << smaller;
}

// With a negative radius the picture turns half a turn about the box's
// corner: the lowest coordinate is that of a label left of the far edge,
// left + 2r - 3 off.
TEST_P(PixelRangeEdge, MostNegativeAcceptedRadiusKeepsTheFarLabelsInRange)
{
    const Metrics& m = GetParam().metrics;
    const std::int64_t r = largestFitting(m, -1);
    EXPECT_TRUE(grid::fitsPixelRange(r, m));
    EXPECT_FALSE(grid::fitsPixelRange(r - 1, m));
    EXPECT_GE(m.left + 2 * r - 3 * m.off - m.tick - 1, int32Min);
    EXPECT_GE(m.top + 2 * r - 2 * m.off, int32Min);
    EXPECT_LE(r, (int32Min - m.left) / 2 + 500);
    for (std::int64_t smaller : {r + 1, r / 2, std::int64_t{-1}})
        EXPECT_TRUE(grid::fitsPixelRange(smaller, m)) << smaller;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, PixelRangeEdge,
    testing::Values(EdgeCase{"screen", screenMetrics}, EdgeCase{"print_600dpi", print600Metrics}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

} // namespace
