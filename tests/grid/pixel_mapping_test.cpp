// The pixel mapping's shortcut (a direct turn, kept only when it is clear of
// every rounding boundary) must give the very pixel of the polar round trip,
// which defines the drawing. These tests compare the two on the points of real
// drawings and on points placed where the shortcut is most likely to go wrong.

#include "drawing_state.h"
#include "pixel_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <math.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using grid::Mapping;
using grid::Metrics;
using grid::Pixel;
using grid::Rounding;

const Metrics screenMetrics{30, 80, 3, 6};
const Metrics print600Metrics{189, 189, 17, 28};

// Maps points both ways with both roundings, counting the points where the
// shortcut and the round trip disagree and describing the first few.
class Comparison {
public:
    explicit Comparison(const Mapping& map)
        : map_(map)
    {
    }

    void check(double X, double Y)
    {
        compare<Rounding::nearest>(X, Y, "nearest");
        compare<Rounding::towardZero>(X, Y, "toward zero");
    }

    long long mismatches() const { return mismatches_; }
    const std::string& examples() const { return examples_; }

private:
    template <Rounding R>
    void compare(double X, double Y, const char* rounding)
    {
        const Pixel fast = map_.map<R>(X, Y);
        const Pixel exact = map_.roundTrip<R>(X, Y);
        if (fast.x == exact.x && fast.y == exact.y)
            return;
        if (++mismatches_ <= 5) {
            char line[200];
            std::snprintf(line, sizeof line, "  X=%a Y=%a (%s): map %d,%d, round trip %d,%d\n", X, Y, rounding,
                          fast.x, fast.y, exact.x, exact.y);
            examples_ += line;
        }
    }

    Mapping map_;
    long long mismatches_ = 0;
    std::string examples_;
};

#define EXPECT_AGREES(comparison)                                                                  \
    EXPECT_EQ((comparison).mismatches(), 0) << "first disagreements:\n" << (comparison).examples()

// ---- every point of real drawings ------------------------------------------

// Calls f(X, Y) for every grid point of a drawing of radius r with B =
// bIndex, computed as the drawing computes them: the parallels from -50 to 50
// degrees at every degree of longitude from -90 to 89, and the meridians every
// five degrees from -85 to 85 at every degree of latitude from -60 to 60.
template <typename F>
void forEachGridPoint(int r, int bIndex, F f)
{
    constexpr long double degree = 0.0174533L;
    constexpr long double tenDegrees = 0.174533L;
    constexpr long double fullTurn = 6.283185L;
    const double B = bIndex + 1e-5L;
    const double sB = sinl((-B * grid::pi) / 180);
    const double cB = cosl((-B * grid::pi) / 180);

    for (int i = -5; i <= 5; ++i) {
        const double sa = sinl(i * tenDegrees);
        const double ca = cosl(i * tenDegrees);
        const long double R = r;
        const long double rca = R * ca;
        const long double rcasB = rca * sB;
        const long double rsacB = R * sa * cB;
        for (int j = -90; j <= 89; ++j) {
            const double X = sinl(j * degree) * rca + 1e-7L;
            const double Y = rsacB - cosl(j * degree) * rcasB;
            f(X, Y);
        }
    }
    for (int L = -85; L <= 85; L += 5) {
        const long double lonSin = sinl(fullTurn - degree * L);
        const long double lonCos = cosl(fullTurn - degree * L);
        for (int j = -60; j <= 60; ++j) {
            const double phi = j * degree;
            const long double cosR = cosl(phi) * r;
            const long double cosRsB = cosR * sB;
            const long double sinRcB = sinl(phi) * r * cB;
            const double X = lonSin * cosR + 1e-6L;
            const double Y = sinRcB - lonCos * cosRsB;
            f(X, Y);
        }
    }
}

// The largest radius whose drawing keeps every pixel in 32 bits.
std::int32_t largestAcceptedRadius(const Metrics& m)
{
    std::int64_t lo = 0;
    std::int64_t hi = std::int64_t{1} << 31;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (grid::fitsPixelRange(mid, m) ? lo : hi) = mid;
    }
    return static_cast<std::int32_t>(lo);
}

struct DrawingCase {
    std::string name;
    std::int32_t radius;
    Metrics metrics;
};

void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

class MappingOfDrawings : public testing::TestWithParam<DrawingCase> {};

TEST_P(MappingOfDrawings, ShortcutGivesTheRoundTripsPixelAtEveryPointForEveryB)
{
    const DrawingCase& c = GetParam();
    for (int bIndex = 0; bIndex <= 7; ++bIndex) {
        Comparison comparison(Mapping{c.radius, c.metrics});
        forEachGridPoint(c.radius, bIndex, [&](double X, double Y) { comparison.check(X, Y); });
        EXPECT_AGREES(comparison) << "B index " << bIndex;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Radii, MappingOfDrawings,
    testing::Values(
        // At radius 0 every point is the epsilon that keeps X off zero, so
        // both turned coordinates lie within a millionth of a pixel of zero.
        DrawingCase{"radius_0", 0, screenMetrics},
        DrawingCase{"radius_1", 1, screenMetrics},
        DrawingCase{"radius_minus_1", -1, screenMetrics},
        DrawingCase{"screen_default", 500, screenMetrics},
        DrawingCase{"screen_negative", -500, screenMetrics},
        DrawingCase{"print_300dpi", 1181, print600Metrics},
        DrawingCase{"print_600dpi", 2953, print600Metrics},
        DrawingCase{"print_negative", -2953, print600Metrics},
        DrawingCase{"radius_million", 1000000, screenMetrics},
        DrawingCase{"radius_minus_million", -1000000, print600Metrics},
        DrawingCase{"radius_7e8", 700000000, print600Metrics},
        DrawingCase{"radius_minus_7e8", -700000000, screenMetrics},
        DrawingCase{"largest_accepted_screen", largestAcceptedRadius(screenMetrics), screenMetrics},
        DrawingCase{"largest_accepted_print", largestAcceptedRadius(print600Metrics), print600Metrics}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

// ---- points next to rounding boundaries ------------------------------------

// Which turned coordinates are put next to a boundary, and which boundary:
// a half-integer (where rounding to nearest changes) or an integer (where
// truncation does; the code treats zero as one too).
struct BoundaryCase {
    std::string name;
    bool nearX;
    bool nearY;
    double boundary; // 0.5 for half-integers, 0 for integers
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class MappingNearBoundaries : public testing::TestWithParam<BoundaryCase> {};

// Picks turned coordinates (x, y) with the chosen ones at a boundary plus an
// offset of 1e-17 to 1e-6 of the point's size (or none at all), either sign,
// at sizes from 1/8 to 2^30 pixels, and maps the point (X, Y) that turns into
// them. The direct turn of that point rounds to within an ulp or so of the
// chosen value, which puts it in the range where the two computations can
// disagree about the side of the boundary.
TEST_P(MappingNearBoundaries, ShortcutGivesTheRoundTripsPixel)
{
    const BoundaryCase& c = GetParam();
    const long double cosN = cosl(grid::nudge);
    const long double sinN = sinl(grid::nudge);
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> logSize(-3, 30);
    std::uniform_real_distribution<double> logOffset(-17, -6);
    std::uniform_real_distribution<double> unit(-1, 1);

    const auto nearBoundary = [&](double size) {
        const double whole = std::floor(unit(rng) * size);
        const double offset = rng() % 8 == 0 ? 0 : std::copysign(size * std::pow(10.0, logOffset(rng)), unit(rng));
        return whole + c.boundary + offset;
    };

    Comparison comparison(Mapping{0, Metrics{0, 0, 0, 0}});
    for (int n = 0; n < 100000; ++n) {
        const double size = std::exp2(logSize(rng));
        const long double x = c.nearX ? nearBoundary(size) : unit(rng) * size;
        const long double y = c.nearY ? nearBoundary(size) : unit(rng) * size;
        // x = -(X cos n + Y sin n) and y = Y cos n - X sin n, solved for X and Y.
        const double X = -x * cosN - y * sinN;
        const double Y = y * cosN - x * sinN;
        comparison.check(X, Y);
    }
    EXPECT_AGREES(comparison);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, MappingNearBoundaries,
    testing::Values(BoundaryCase{"x_near_half_integer", true, false, 0.5},
                    BoundaryCase{"y_near_half_integer", false, true, 0.5},
                    BoundaryCase{"both_near_half_integers", true, true, 0.5},
                    BoundaryCase{"x_near_integer", true, false, 0},
                    BoundaryCase{"y_near_integer", false, true, 0},
                    BoundaryCase{"both_near_integers", true, true, 0}),
    [](const testing::TestParamInfo<BoundaryCase>& info) { return info.param.name; });

// ---- X zero or next to it ----------------------------------------------------

// The round trip's angle comes from Y / X, so X = -0 puts the point on the
// other side of the disk from X = +0: the shortcut must leave both to the
// round trip, and agree with it where X is a vanishing fraction of a pixel.
TEST(PixelMapping, ShortcutGivesTheRoundTripsPixelWhereXIsZeroOrTiny)
{
    const std::vector<double> xs{0.0, -0.0, 1e-300, -1e-300, 4.9e-324, -4.9e-324, 1e-7, -1e-6};
    const std::vector<double> ys{1, -1, 0.5, -2.5, 3.5, 1e-7, -1234.5, 5000, 7e8, -1073741823};
    Comparison comparison(Mapping{500, screenMetrics});
    for (double X : xs)
        for (double Y : ys)
            comparison.check(X, Y);
    EXPECT_AGREES(comparison);
}

} // namespace
