#include "kresli.h"
#include "trace_canvas.h"
#include "trace_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using grid::DrawingState;
using grid::Metrics;
using gridtest::Picture;
using gridtest::Point;

const Metrics screenMetrics{30, 80, 3, 6};
const Metrics print600Metrics{189, 189, 17, 28};
const Metrics print300Metrics{94, 94, 8, 14};

struct Drawing {
    std::vector<std::string> calls;
    DrawingState state; // as kresli left it
};

Drawing draw(DrawingState state, int bIndex, int lineIndex, int fontSize = 8)
{
    grid::TraceCanvas canvas(fontSize);
    grid::kresli(canvas, state, bIndex, lineIndex);
    return {canvas.calls(), state};
}

DrawingState screenState(std::int32_t radius = 500)
{
    DrawingState state;
    state.radius = radius;
    return state;
}

DrawingState printState(std::int32_t radius, std::int32_t resolution)
{
    DrawingState state;
    state.radius = radius;
    state.resolution = resolution;
    state.printScale = true;
    return state;
}

// Reads a drawing, failing the test when it does not have the grid's shape.
#define READ_PICTURE(pic, drawing, metrics)                                                        \
    const gridtest::ReadResult pic##Read = gridtest::readPicture((drawing).calls, (metrics),       \
                                                                 (drawing).state.printScale);      \
    ASSERT_EQ(pic##Read.error, "");                                                                \
    const Picture& pic = pic##Read.picture

template <typename F>
void forEachPoint(const Picture& pic, F f)
{
    for (const auto* lines : {&pic.parallels, &pic.meridians, &pic.halfSteps})
        for (const auto& line : *lines)
            for (const Point& p : line.points)
                f(p);
}

std::vector<std::string> labelTexts(const std::vector<gridtest::GridLine>& lines)
{
    std::vector<std::string> texts;
    for (const auto& line : lines)
        if (line.label)
            texts.push_back(line.label->text);
    return texts;
}

const std::vector<std::string> parallelLabels{"50", "40", "30", "20", "10", "0",
                                              "-10", "-20", "-30", "-40", "-50"};
const std::vector<std::string> meridianLabels{"-80", "-70", "-60", "-50", "-40", "-30", "-20", "-10",
                                              "10", "20", "30", "40", "50", "60", "70", "80"};

constexpr int equator = 5;         // index of the equator among the parallels
constexpr int centralMeridian = 8; // index of longitude 0 among the meridians

// ---- the shape of every drawing --------------------------------------------

struct ShapeCase {
    std::string name;
    DrawingState state;
    int bIndex;
    int lineIndex;
    int fontSize;
    Metrics metrics;
    std::optional<int> mainPen; // expected in print scale
    std::optional<int> thinPen;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class KresliShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(KresliShape, DrawsTheWholeGridInOrderAndRestoresPenAndFont)
{
    const ShapeCase& c = GetParam();
    const Drawing d = draw(c.state, c.bIndex, c.lineIndex, c.fontSize);
    const Metrics& m = c.metrics;
    READ_PICTURE(pic, d, m);
    const long long r = c.state.radius;

    EXPECT_EQ(pic.mainPen, c.mainPen);
    EXPECT_EQ(pic.thinPen, c.thinPen);

    EXPECT_EQ(pic.outline, (gridtest::Box{m.left, m.top, m.left + 2 * r, m.top + 2 * r}));

    // Axis marks on the vertical through the centre, 4 off long, across the
    // top and the bottom of the disk.
    const long long cx = r + m.left;
    EXPECT_EQ(pic.axisTop.from, (Point{cx, m.top - 2LL * m.off}));
    EXPECT_EQ(pic.axisTop.to, (Point{cx, m.top + 2LL * m.off}));
    EXPECT_EQ(pic.axisBottom.from, (Point{cx, m.top + 2 * r - 2 * m.off}));
    EXPECT_EQ(pic.axisBottom.to, (Point{cx, m.top + 2 * r + 2 * m.off}));

    // The legend stands at x = r, without the left margin, three times as
    // large as the labels; then the font and a one-pixel pen are restored.
    EXPECT_EQ(pic.legendFontSize, 3 * c.fontSize);
    EXPECT_EQ(pic.legend.at, (Point{r, m.top + 10LL * m.tick}));
    EXPECT_EQ(pic.legend.text, "B =" + std::to_string(c.bIndex) + "\u00B0");
    EXPECT_EQ(pic.finalPen, 1);
    EXPECT_EQ(pic.finalFontSize, c.fontSize);

    EXPECT_EQ(labelTexts(pic.parallels), parallelLabels);
    EXPECT_EQ(labelTexts(pic.meridians), meridianLabels);

    // Every point lies on the disk, give or take a pixel of rounding.
    const long long cy = r + m.top;
    const long long reach = std::llabs(r) + 1;
    forEachPoint(pic, [&](const Point& p) {
        const long long dx = p.x - cx;
        const long long dy = p.y - cy;
        EXPECT_LE(dx * dx + dy * dy, reach * reach) << "point " << p.x << "," << p.y;
    });

    EXPECT_EQ(d.state.lineFactor, c.lineIndex + 1);
    EXPECT_EQ(d.state.radius, c.state.radius);
    EXPECT_EQ(d.state.resolution, c.state.resolution);
    EXPECT_EQ(d.state.printScale, c.state.printScale);
}

// The largest and most negative radii that the pixel range check accepts.
std::int32_t extremeRadius(const Metrics& m, int sign)
{
    std::int64_t lo = 0;
    std::int64_t hi = std::int64_t{1} << 31;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (grid::fitsPixelRange(sign * mid, m) ? lo : hi) = mid;
    }
    return static_cast<std::int32_t>(sign * lo);
}

DrawingState withResolution(DrawingState state, std::int32_t resolution)
{
    state.resolution = resolution;
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    Screen, KresliShape,
    testing::Values(
        ShapeCase{"default", screenState(), 0, 2, 8, screenMetrics, {}, {}},
        ShapeCase{"b7", screenState(), 7, 2, 8, screenMetrics, {}, {}},
        ShapeCase{"font_10_and_no_line_selection", screenState(), 3, -1, 10, screenMetrics, {}, {}},
        // The resolution matters only in print scale.
        ShapeCase{"resolution_ignored", withResolution(screenState(), 300), 1, 9, 8, screenMetrics, {}, {}},
        ShapeCase{"radius_0", screenState(0), 7, 2, 8, screenMetrics, {}, {}},
        ShapeCase{"radius_1", screenState(1), 2, 2, 8, screenMetrics, {}, {}},
        ShapeCase{"negative_radius", screenState(-500), 5, 2, 8, screenMetrics, {}, {}},
        ShapeCase{"largest_accepted_radius", screenState(extremeRadius(screenMetrics, 1)), 4, 2, 8,
                  screenMetrics, {}, {}},
        ShapeCase{"most_negative_accepted_radius", screenState(extremeRadius(screenMetrics, -1)), 6, 2, 8,
                  screenMetrics, {}, {}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Print, KresliShape,
    testing::Values(
        ShapeCase{"at_600dpi_factor_3", printState(2953, 600), 0, 2, 8, print600Metrics, 3, 2},
        ShapeCase{"at_300dpi_factor_1", printState(1181, 300), 2, 0, 8, print300Metrics, 0, 0},
        ShapeCase{"at_300dpi_factor_5", printState(1181, 300), 5, 4, 8, print300Metrics, 2, 1},
        ShapeCase{"no_line_selection", printState(2953, 600), 1, -1, 8, print600Metrics, 0, 0},
        ShapeCase{"radius_0", printState(0, 600), 7, 2, 9, print600Metrics, 3, 2},
        ShapeCase{"largest_accepted_radius", printState(extremeRadius(print600Metrics, 1), 600), 3, 9, 8,
                  print600Metrics, 10, 5}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// ---- the default picture ---------------------------------------------------

TEST(KresliTest, DefaultDiskIsCentredAt530_580WithTheEquatorLabelBesideTheCentre)
{
    const Drawing d = draw(screenState(), 0, 2);
    READ_PICTURE(pic, d, screenMetrics);
    EXPECT_EQ(pic.outline, (gridtest::Box{30, 80, 1030, 1080}));
    EXPECT_EQ(pic.parallels[equator].points[90], (Point{530, 580}));
    ASSERT_TRUE(pic.parallels[equator].label);
    EXPECT_EQ(pic.parallels[equator].label->at, (Point{536, 586}));
    EXPECT_EQ(pic.parallels[equator].label->text, "0");
    EXPECT_EQ(pic.axisTop.from, (Point{530, 68}));
    EXPECT_EQ(pic.axisTop.to, (Point{530, 92}));
    EXPECT_EQ(pic.axisBottom.from, (Point{530, 1068}));
    EXPECT_EQ(pic.axisBottom.to, (Point{530, 1092}));
    EXPECT_EQ(pic.legend.at, (Point{500, 110}));
    EXPECT_EQ(pic.legend.text, "B =0\u00B0");
    EXPECT_EQ(pic.legendFontSize, 24);
}

TEST(KresliTest, LabelsRunDownTheCentralMeridianAndAlongTheEquator)
{
    const Drawing d = draw(screenState(), 0, 2);
    READ_PICTURE(pic, d, screenMetrics);
    // Parallel labels from 50 at the top to -50 at the bottom, all at the
    // central meridian; meridian labels from -80 at the left to 80 at the
    // right, all on the equator's label row.
    for (std::size_t i = 0; i < pic.parallels.size(); ++i) {
        const Point at = pic.parallels[i].label->at;
        EXPECT_EQ(at.x, 536) << pic.parallels[i].label->text;
        if (i > 0) {
            EXPECT_GT(at.y, pic.parallels[i - 1].label->at.y) << pic.parallels[i].label->text;
        }
    }
    long long previousX = -1;
    for (const auto& meridian : pic.meridians) {
        if (!meridian.label)
            continue;
        EXPECT_EQ(meridian.label->at.y, 586) << meridian.label->text;
        EXPECT_GT(meridian.label->at.x, previousX) << meridian.label->text;
        previousX = meridian.label->at.x;
    }
    EXPECT_EQ(pic.meridians.front().label->at, (Point{44, 586}));  // -80: right of its point
    EXPECT_EQ(pic.meridians.back().label->at, (Point{1004, 586})); // 80: 18 pixels left of its point
}

// Without tilt the picture is symmetric about the central vertical and about
// the equator, up to a pixel of rounding around the tiny turn of the mapping.
TEST(KresliTest, UntiltedGridIsSymmetricAboutBothAxes)
{
    const Drawing d = draw(screenState(), 0, 2);
    READ_PICTURE(pic, d, screenMetrics);
    constexpr long long cx2 = 2 * 530;
    constexpr long long cy2 = 2 * 580;

    const auto near = [](long long a, long long b) { return std::llabs(a - b) <= 1; };

    // Parallel i and its mirror across the equator; point j and -j of each.
    for (int i = 0; i < 11; ++i) {
        const auto& line = pic.parallels[i].points;
        const auto& mirror = pic.parallels[10 - i].points;
        for (int k = 0; k < 180; ++k) {
            EXPECT_TRUE(near(line[k].x, mirror[k].x) && near(line[k].y + mirror[k].y, cy2))
                << "parallel " << i << " point " << k;
            if (k > 0) {
                EXPECT_TRUE(near(line[k].x + line[180 - k].x, cx2) && near(line[k].y, line[180 - k].y))
                    << "parallel " << i << " point " << k;
            }
        }
    }
    // Meridian L and -L; latitude j and -j of each.
    const auto checkMeridians = [&](const std::vector<gridtest::GridLine>& lines, const char* kind) {
        const std::size_t n = lines.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& line = lines[i].points;
            const auto& mirror = lines[n - 1 - i].points;
            for (int k = 0; k < 121; ++k)
                EXPECT_TRUE(near(line[k].x + mirror[k].x, cx2) && near(line[k].y, mirror[k].y)
                            && near(line[k].y + line[120 - k].y, cy2) && near(line[k].x, line[120 - k].x))
                    << kind << " " << i << " point " << k;
        }
    };
    checkMeridians(pic.meridians, "meridian");
    checkMeridians(pic.halfSteps, "half-step meridian");
}

// ---- tilt ------------------------------------------------------------------

class KresliTilt : public testing::TestWithParam<int> {};

// The point at latitude +B on the central meridian lies at the disk centre,
// and the central meridian stays on the vertical through it. Meridians are
// drawn from latitude 60 at the top down to -60, so latitude +B is point
// 60 - B.
TEST_P(KresliTilt, LatitudeBOfTheCentralMeridianIsAtTheDiskCentre)
{
    const int b = GetParam();
    const Drawing d = draw(screenState(), b, 2);
    READ_PICTURE(pic, d, screenMetrics);
    const auto& central = pic.meridians[centralMeridian].points;
    EXPECT_EQ(central[60 - b], (Point{530, 580}));
    EXPECT_LT(central.front().y, central.back().y);
    for (const Point& p : central)
        EXPECT_EQ(p.x, 530);
    EXPECT_EQ(pic.parallels[equator].points[90].x, 530);
    EXPECT_EQ(pic.legend.text, "B =" + std::to_string(b) + "\u00B0");
}

INSTANTIATE_TEST_SUITE_P(EveryB, KresliTilt, testing::Range(0, 8), [](const testing::TestParamInfo<int>& info) {
    std::string name = "b";
    name += std::to_string(info.param);
    return name;
});

TEST(KresliTest, TiltMovesTheEquatorBelowTheCentreStepByStep)
{
    long long previousY = 0;
    for (int b = 0; b <= 7; ++b) {
        const Drawing d = draw(screenState(), b, 2);
        READ_PICTURE(pic, d, screenMetrics);
        const Point equatorCentre = pic.parallels[equator].points[90];
        if (b == 0) {
            EXPECT_EQ(equatorCentre.y, 580);
        } else {
            EXPECT_GT(equatorCentre.y, previousY) << "B index " << b;
        }
        EXPECT_EQ(pic.parallels[equator].label->at.y, equatorCentre.y + 6);
        previousY = equatorCentre.y;
    }
    // At B = 7 the equator's centre is r sin 7 degrees, about 61 pixels,
    // below the disk centre.
    EXPECT_NEAR(previousY, 580 + 61, 1);
}

// ---- radius 0 --------------------------------------------------------------

TEST(KresliTest, RadiusZeroPutsEveryPointOnTheCentreAndKeepsTheOffsets)
{
    const Drawing d = draw(screenState(0), 7, 2);
    READ_PICTURE(pic, d, screenMetrics);
    EXPECT_EQ(pic.outline, (gridtest::Box{30, 80, 30, 80}));
    forEachPoint(pic, [](const Point& p) { EXPECT_EQ(p, (Point{30, 80})); });
    for (const auto& parallel : pic.parallels)
        EXPECT_EQ(parallel.label->at, (Point{36, 86})) << parallel.label->text;
    for (int i = 0; i < 17; ++i)
        if (pic.meridians[i].label) {
            EXPECT_EQ(pic.meridians[i].label->at, (Point{i < centralMeridian ? 36 : 12, 86}))
                << pic.meridians[i].label->text;
        }
    EXPECT_EQ(pic.axisTop.from, (Point{30, 68}));
    EXPECT_EQ(pic.axisBottom.to, (Point{30, 92}));
    EXPECT_EQ(pic.legend.at, (Point{0, 110}));
    EXPECT_EQ(pic.legend.text, "B =7\u00B0");
}

// ---- print scale -----------------------------------------------------------

TEST(KresliTest, PrintScaleAt600DpiLaysTheDiskOutFromAn8MmMargin)
{
    const Drawing d = draw(printState(2953, 600), 0, 2);
    ASSERT_FALSE(d.calls.empty());
    EXPECT_EQ(d.calls.front(), "PenWidth 3"); // before anything is drawn
    READ_PICTURE(pic, d, print600Metrics);
    EXPECT_EQ(pic.outline, (gridtest::Box{189, 189, 6095, 6095}));
    EXPECT_EQ(pic.parallels[equator].points[90], (Point{3142, 3142}));
    EXPECT_EQ(pic.parallels[equator].label->at, (Point{3170, 3170}));
    EXPECT_EQ(pic.axisTop.from, (Point{3142, 133}));
    EXPECT_EQ(pic.axisTop.to, (Point{3142, 245}));
    EXPECT_EQ(pic.axisBottom.from, (Point{3142, 6039}));
    EXPECT_EQ(pic.axisBottom.to, (Point{3142, 6151}));
    EXPECT_EQ(pic.legend.at, (Point{2953, 359}));
    EXPECT_EQ(pic.mainPen, 3);
    EXPECT_EQ(pic.thinPen, 2);
    EXPECT_EQ(pic.finalPen, 1);
}

} // namespace
