#include "kresli.h"
#include "paint/qt_canvas.h"
#include "trace_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// QImage's dots per metre decide the painter's logicalDpiY.
constexpr int dpm96 = 3780;   // 96 dpi
constexpr int dpm600 = 23622; // 600 dpi

const QColor brushColour(255, 255, 192);

QFont pixelFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

QImage whiteImage(int width, int height, int dotsPerMeter = dpm96)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Paints on a white image through a QtCanvas, which is destroyed (and so
// flushes its lines) before the painter ends.
QImage paint(int width, int height, const std::function<void(QtCanvas&)>& draw, int fontPixels = 11,
             int dotsPerMeter = dpm96)
{
    QImage image = whiteImage(width, height, dotsPerMeter);
    QPainter painter(&image);
    {
        QtCanvas canvas(painter, brushColour, pixelFont(fontPixels));
        draw(canvas);
    }
    painter.end();
    return image;
}

bool isDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }
bool isWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == QColor(Qt::white).rgb(); }
bool isBrush(const QImage& image, int x, int y) { return image.pixel(x, y) == brushColour.rgb(); }

// Smallest rectangle holding every pixel that satisfies the predicate.
QRect extent(const QImage& image, const std::function<bool(const QImage&, int, int)>& pred)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pred(image, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

int countDark(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isDark(image, x, y);
    return n;
}

// ---- ellipse ---------------------------------------------------------------

struct EllipseCase {
    std::string name;
    int x1, y1, x2, y2;
};

void PrintTo(const EllipseCase& c, std::ostream* os) { *os << c.name; }

class QtCanvasEllipse : public testing::TestWithParam<EllipseCase> {};

// The outline covers pixels x1 to x2 - 1 and y1 to y2 - 1, and its inside is
// filled with the brush.
TEST_P(QtCanvasEllipse, OutlineCoversTheBoxWithoutItsRightAndBottomEdges)
{
    const EllipseCase& c = GetParam();
    const QImage image = paint(160, 160, [&](QtCanvas& canvas) { canvas.Ellipse(c.x1, c.y1, c.x2, c.y2); });
    const QRect dark = extent(image, isDark);
    EXPECT_EQ(dark.left(), c.x1);
    EXPECT_EQ(dark.right(), c.x2 - 1);
    EXPECT_EQ(dark.top(), c.y1);
    EXPECT_EQ(dark.bottom(), c.y2 - 1);
    EXPECT_TRUE(isBrush(image, (c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2));
    EXPECT_TRUE(isWhite(image, c.x1, c.y1)); // the box's corner lies outside the ellipse
    // Nothing is filled outside the box.
    const QRect filled = extent(image, isBrush);
    EXPECT_TRUE(QRect(QPoint(c.x1, c.y1), QPoint(c.x2 - 1, c.y2 - 1)).contains(filled));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, QtCanvasEllipse,
    testing::Values(EllipseCase{"circle_of_diameter_100", 10, 10, 110, 110},
                    EllipseCase{"wide_ellipse_odd_size", 20, 30, 151, 71},
                    EllipseCase{"tall_ellipse", 5, 7, 46, 150}),
    [](const testing::TestParamInfo<EllipseCase>& info) { return info.param.name; });

// ---- lines -----------------------------------------------------------------

struct LineCase {
    std::string name;
    int width;
    QPoint from;
    QPoint to;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class QtCanvasHairline : public testing::TestWithParam<LineCase> {};

// Widths 0 and 1 draw one-pixel lines that stop short of their end point.
TEST_P(QtCanvasHairline, DrawsOnePixelPerStepAndLeavesTheEndPoint)
{
    const LineCase& c = GetParam();
    const QImage image = paint(120, 120, [&](QtCanvas& canvas) {
        canvas.SetPenWidth(c.width);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
    });
    const int steps = std::max(std::abs(c.to.x() - c.from.x()), std::abs(c.to.y() - c.from.y()));
    EXPECT_EQ(countDark(image), steps);
    EXPECT_TRUE(isDark(image, c.from.x(), c.from.y()));
    EXPECT_FALSE(isDark(image, c.to.x(), c.to.y()));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QtCanvasHairline,
    testing::Values(LineCase{"width0_rightward", 0, {10, 20}, {100, 20}},
                    LineCase{"width0_leftward", 0, {100, 20}, {10, 20}},
                    LineCase{"width0_downward", 0, {30, 5}, {30, 95}},
                    LineCase{"width0_upward", 0, {30, 95}, {30, 5}},
                    LineCase{"width0_diagonal_downward_right", 0, {10, 10}, {50, 50}},
                    LineCase{"width1_rightward", 1, {10, 20}, {100, 20}},
                    LineCase{"width1_upward", 1, {30, 95}, {30, 5}},
                    LineCase{"width1_diagonal_upward_left", 1, {80, 90}, {20, 30}},
                    LineCase{"width1_steep", 1, {40, 10}, {50, 100}},
                    LineCase{"width0_shallow_upward_left", 0, {100, 60}, {10, 40}},
                    LineCase{"width0_steep_upward_right", 0, {50, 100}, {60, 10}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A polyline drawn as segments, each from the previous point, shows every
// point but the last, as the grid's lines do.
TEST(QtCanvasTest, SegmentsFromThePreviousPointJoinUpAndOmitOnlyTheLastPoint)
{
    const QImage image = paint(60, 60, [](QtCanvas& canvas) {
        canvas.MoveTo(10, 10);
        canvas.LineTo(30, 10);
        canvas.MoveTo(30, 10);
        canvas.LineTo(30, 40);
    });
    EXPECT_TRUE(isDark(image, 10, 10));
    EXPECT_TRUE(isDark(image, 30, 10));
    EXPECT_TRUE(isDark(image, 30, 39));
    EXPECT_FALSE(isDark(image, 30, 40));
    EXPECT_EQ(countDark(image), 20 + 30);
}

// A line reaching far beyond the surface, as the lines of a very large disk
// do, is laid out only where it crosses the surface: walking its whole length
// once took billions of steps and all the memory.
TEST(QtCanvasTest, LeftwardLinesFarBeyondTheSurfaceDrawOnlyTheirCrossing)
{
    const QImage image = paint(100, 100, [](QtCanvas& canvas) {
        canvas.MoveTo(2000000000, 50);
        canvas.LineTo(-2000000000, 50);
        canvas.MoveTo(2000000000, 2000000060);
        canvas.LineTo(-2000000000, -1999999940);
    });
    for (int x = 0; x < 100; ++x)
        EXPECT_TRUE(isDark(image, x, 50)) << x;
    for (int x = 0; x < 40; ++x)
        EXPECT_TRUE(isDark(image, x, x + 60)) << x;
    EXPECT_EQ(countDark(image), 140);
}

// A drawing may be moved on the surface with the painter's translation, as
// the window "Síť pro datum" centres its drawing: a leftward line, which the
// canvas lays out itself, still shows wherever it crosses the surface.
TEST(QtCanvasTest, ALineOnATranslatedPainterShowsWhereItCrossesTheSurface)
{
    QImage image = whiteImage(100, 40);
    QPainter painter(&image);
    painter.translate(-100, 10);
    {
        QtCanvas canvas(painter, brushColour, pixelFont(11));
        canvas.MoveTo(150, 10);
        canvas.LineTo(10, 10);
    }
    painter.end();
    for (int x = 0; x <= 50; ++x)
        EXPECT_TRUE(isDark(image, x, 20)) << x;
    EXPECT_EQ(countDark(image), 51);
}

struct WideCase {
    std::string name;
    int width;
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

class QtCanvasWidePen : public testing::TestWithParam<WideCase> {};

TEST_P(QtCanvasWidePen, DrawsLinesAsThickAsThePen)
{
    const int width = GetParam().width;
    const QImage image = paint(120, 60, [&](QtCanvas& canvas) {
        canvas.SetPenWidth(width);
        canvas.MoveTo(10, 30);
        canvas.LineTo(100, 30);
    });
    int thickness = 0;
    for (int y = 0; y < image.height(); ++y)
        thickness += isDark(image, 50, y);
    EXPECT_EQ(thickness, width);
}

INSTANTIATE_TEST_SUITE_P(Widths, QtCanvasWidePen,
                         testing::Values(WideCase{"width2", 2}, WideCase{"width3", 3}, WideCase{"width5", 5}),
                         [](const testing::TestParamInfo<WideCase>& info) { return info.param.name; });

// ---- text ------------------------------------------------------------------

constexpr int textX = 40;
constexpr int textY = 30;
const char* const labelText = "-80";

QRect textCell(int fontPixels = 11, int dotsPerMeter = dpm96)
{
    const QImage device = whiteImage(1, 1, dotsPerMeter);
    const QFontMetrics metrics(pixelFont(fontPixels), &device);
    return QRect(textX, textY, metrics.horizontalAdvance(QString::fromUtf8(labelText)), metrics.height());
}

void crossTheCell(QtCanvas& canvas)
{
    canvas.MoveTo(0, textY + 5);
    canvas.LineTo(120, textY + 5);
    canvas.MoveTo(textX + 3, 0);
    canvas.LineTo(textX + 3, 80);
}

TEST(QtCanvasTest, TextOutFillsItsCellWithTheBrushAndDrawsTheTextInside)
{
    const QImage image = paint(120, 80, [](QtCanvas& canvas) { canvas.TextOut(textX, textY, labelText); });
    const QRect cell = textCell();
    ASSERT_GT(cell.width(), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(cell.contains(x, y), !isWhite(image, x, y)) << x << "," << y;
    EXPECT_TRUE(isBrush(image, cell.left(), cell.top()));
    const QRect dark = extent(image, isDark);
    EXPECT_FALSE(dark.isEmpty());
    EXPECT_TRUE(cell.contains(dark));
}

TEST(QtCanvasTest, TextOutHidesLinesDrawnBeforeIt)
{
    const QImage textOnly = paint(120, 80, [](QtCanvas& canvas) { canvas.TextOut(textX, textY, labelText); });
    const QImage image = paint(120, 80, [](QtCanvas& canvas) {
        crossTheCell(canvas);
        canvas.TextOut(textX, textY, labelText);
    });
    const QRect cell = textCell();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            EXPECT_EQ(image.pixel(x, y), textOnly.pixel(x, y)) << x << "," << y;
    // Outside the cell the lines are there.
    EXPECT_TRUE(isDark(image, cell.left() - 1, textY + 5));
    EXPECT_TRUE(isDark(image, cell.right() + 1, textY + 5));
    EXPECT_TRUE(isDark(image, textX + 3, cell.top() - 1));
    EXPECT_TRUE(isDark(image, textX + 3, cell.bottom() + 1));
}

TEST(QtCanvasTest, LinesDrawnAfterATextOutCrossIt)
{
    const QImage image = paint(120, 80, [](QtCanvas& canvas) {
        canvas.TextOut(textX, textY, labelText);
        crossTheCell(canvas);
    });
    const QRect cell = textCell();
    for (int x = cell.left(); x <= cell.right(); ++x)
        EXPECT_TRUE(isDark(image, x, textY + 5)) << x;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        EXPECT_TRUE(isDark(image, textX + 3, y)) << y;
}

TEST(QtCanvasTest, DegreeSignInUtf8IsDrawnAsOneCharacter)
{
    const QImage image = paint(200, 80, [](QtCanvas& canvas) { canvas.TextOut(10, 10, "B =7\u00B0"); });
    const QImage device = whiteImage(1, 1);
    const QFontMetrics metrics(pixelFont(11), &device);
    const QRect cell(10, 10, metrics.horizontalAdvance(QStringLiteral("B =7\u00B0")), metrics.height());
    EXPECT_EQ(extent(image, [](const QImage& i, int x, int y) { return !isWhite(i, x, y); }), cell);
}

// ---- font size -------------------------------------------------------------

TEST(QtCanvasTest, FontSizeRoundTripsThroughPointsAt96Dpi)
{
    QImage image = whiteImage(200, 100, dpm96);
    QPainter painter(&image);
    ASSERT_EQ(painter.device()->logicalDpiY(), 96);
    QtCanvas canvas(painter, brushColour, pixelFont(11));
    EXPECT_EQ(canvas.FontSize(), 8); // 11 px = 8.25 pt
    EXPECT_EQ(painter.font().pixelSize(), 11);

    canvas.SetFontSize(3 * canvas.FontSize());
    EXPECT_EQ(canvas.FontSize(), 24);
    EXPECT_EQ(painter.font().pixelSize(), 32);

    canvas.SetFontSize(8);
    EXPECT_EQ(canvas.FontSize(), 8);
    EXPECT_EQ(painter.font().pixelSize(), 11); // 10.67 px
}

TEST(QtCanvasTest, FontSizeFollowsTheDevicesVerticalResolution)
{
    QImage image = whiteImage(200, 100, dpm600);
    QPainter painter(&image);
    ASSERT_EQ(painter.device()->logicalDpiY(), 600);
    QtCanvas canvas(painter, brushColour, pixelFont(67));
    EXPECT_EQ(canvas.FontSize(), 8); // 67 px = 8.04 pt
    canvas.SetFontSize(24);
    EXPECT_EQ(painter.font().pixelSize(), 200);
    EXPECT_EQ(canvas.FontSize(), 24);
}

// A drawing laid out for paper of 300 dpi and shown on a 96-dpi surface
// turns its points into pixels as that paper would.
TEST(QtCanvasTest, FontSizeFollowsAResolutionGivenForTheDrawing)
{
    QImage image = whiteImage(200, 100, dpm96);
    QPainter painter(&image);
    QtCanvas canvas(painter, brushColour, pixelFont(33), 300);
    EXPECT_EQ(canvas.FontSize(), 8); // 33 px = 7.92 pt
    canvas.SetFontSize(24);
    EXPECT_EQ(painter.font().pixelSize(), 100);
    EXPECT_EQ(canvas.FontSize(), 24);
}

TEST(QtCanvasTest, TextAfterSetFontSizeHasTheNewCellHeight)
{
    const QImage image = paint(300, 100, [](QtCanvas& canvas) {
        canvas.SetFontSize(24);
        canvas.TextOut(textX, textY, labelText);
    });
    const QRect drawn = extent(image, [](const QImage& i, int x, int y) { return !isWhite(i, x, y); });
    EXPECT_EQ(drawn, textCell(32));
}

struct MulDivCase {
    std::string name;
    int value;
    int dpi;
    int pixels; // pixelsForPoints(value, dpi)
    int points; // pointsForPixels(value, dpi)
};

void PrintTo(const MulDivCase& c, std::ostream* os) { *os << c.name; }

class QtCanvasFontUnits : public testing::TestWithParam<MulDivCase> {};

TEST_P(QtCanvasFontUnits, RoundToNearestWithHalvesAwayFromZero)
{
    const MulDivCase& c = GetParam();
    EXPECT_EQ(QtCanvas::pixelsForPoints(c.value, c.dpi), c.pixels);
    EXPECT_EQ(QtCanvas::pointsForPixels(c.value, c.dpi), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Values, QtCanvasFontUnits,
    testing::Values(
        MulDivCase{"label_8_at_96dpi", 8, 96, 11, 6},       // 10.67 px; 8 px = 6 pt
        MulDivCase{"label_11_at_96dpi", 11, 96, 15, 8},     // 14.67 px; 8.25 pt
        MulDivCase{"legend_24_at_96dpi", 24, 96, 32, 18},
        MulDivCase{"label_8_at_600dpi", 8, 600, 67, 1},     // 66.67 px; 0.96 pt
        MulDivCase{"exact_72dpi", 13, 72, 13, 13},
        MulDivCase{"zero", 0, 96, 0, 0},
        MulDivCase{"negative_8_at_96dpi", -8, 96, -11, -6},
        MulDivCase{"negative_11_at_96dpi", -11, 96, -15, -8},
        MulDivCase{"large_size", 1000000, 600, 8333333, 120000}),
    [](const testing::TestParamInfo<MulDivCase>& info) { return info.param.name; });

// Exact halves go away from zero, not to the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    Halves, QtCanvasFontUnits,
    testing::Values(
        MulDivCase{"half_up_to_one", 3, 12, 1, 18},               // 0.5 px
        MulDivCase{"two_and_half_up_to_three", 5, 36, 3, 10},    // 2.5 px
        MulDivCase{"one_and_half_up_to_two", 3, 36, 2, 6},       // 1.5 px
        MulDivCase{"minus_half_to_minus_one", -3, 12, -1, -18},
        MulDivCase{"minus_two_and_half_to_minus_three", -5, 36, -3, -10},
        MulDivCase{"points_half_up", 1, 144, 2, 1},               // 0.5 pt
        MulDivCase{"points_minus_half_down", -1, 144, -2, -1},
        MulDivCase{"points_two_and_half_up", 5, 144, 10, 3}),     // 2.5 pt
    [](const testing::TestParamInfo<MulDivCase>& info) { return info.param.name; });

// ---- the whole drawing -----------------------------------------------------

struct DefaultDrawing {
    QImage image;
    int fontSizeAfter = 0;
    int fontPixelsAfter = 0;
    int penWidthAfter = -1;
};

DefaultDrawing drawDefault(int bIndex = 0)
{
    DefaultDrawing d;
    d.image = whiteImage(1150, 1050);
    QPainter painter(&d.image);
    {
        QtCanvas canvas(painter, brushColour, pixelFont(11));
        grid::DrawingState state;
        grid::kresli(canvas, state, bIndex, 2);
        d.fontSizeAfter = canvas.FontSize();
    }
    d.fontPixelsAfter = painter.font().pixelSize();
    d.penWidthAfter = painter.pen().width();
    painter.end();
    return d;
}

const DefaultDrawing& defaultDrawing()
{
    static const DefaultDrawing d = drawDefault();
    return d;
}

// First and last dark pixel of an image row.
std::pair<int, int> darkSpan(const QImage& image, int y)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (isDark(image, x, y)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// The outline covers x = 30 to 1029 near the centre row. The equator itself
// starts on the right limb at x = left + 2r = 1030, so on the rows of its
// first tick (577 to 582; the tick's end point at 583 is not drawn) the
// drawing reaches one pixel further.
TEST(QtCanvasKresli, DefaultOutlineSpansX30To1029NearTheCentreRow)
{
    const QImage& image = defaultDrawing().image;
    for (int y : {560, 570, 576, 583, 590})
        EXPECT_EQ(darkSpan(image, y), std::make_pair(30, 1029)) << "row " << y;
    for (int y : {577, 580, 582})
        EXPECT_EQ(darkSpan(image, y), std::make_pair(30, 1030)) << "row " << y;
}

TEST(QtCanvasKresli, DefaultOutlineTopIsAtY80BesideTheCentreColumn)
{
    const QImage& image = defaultDrawing().image;
    for (int x : {525, 529, 531, 535}) {
        int top = -1;
        for (int y = 0; y < image.height() && top < 0; ++y)
            if (isDark(image, x, y))
                top = y;
        EXPECT_EQ(top, 80) << "column " << x;
    }
}

TEST(QtCanvasKresli, TopAxisMarkRunsFromY68To91OnTheCentreColumn)
{
    const QImage& image = defaultDrawing().image;
    for (int y = 0; y < 68; ++y)
        EXPECT_FALSE(isDark(image, 530, y)) << y;
    for (int y = 68; y <= 91; ++y)
        EXPECT_TRUE(isDark(image, 530, y)) << y;
}

TEST(QtCanvasKresli, NothingIsDrawnLeftOfOrAboveTheMargins)
{
    const QImage& image = defaultDrawing().image;
    const QRect drawn = extent(image, [](const QImage& i, int x, int y) { return !isWhite(i, x, y); });
    EXPECT_EQ(drawn.left(), 30);
    EXPECT_EQ(drawn.top(), 68);
    EXPECT_EQ(drawn.right(), 1030);
}

// The disk is filled with the brush and nothing spills outside it: the
// labels, whose cells are also filled, all lie inside the disk.
TEST(QtCanvasKresli, BrushFillsTheDiskAndNothingOutsideIt)
{
    const QImage& image = defaultDrawing().image;
    long long brushPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isBrush(image, x, y))
                continue;
            ++brushPixels;
            const double dx = x - 529.5;
            const double dy = y - 579.5;
            ASSERT_LE(dx * dx + dy * dy, 500.0 * 500.0) << x << "," << y;
        }
    }
    // Most of the disk (the part of it within the image) stays brush-coloured
    // between the grid lines.
    EXPECT_GT(brushPixels, 500000);
}

TEST(QtCanvasKresli, CentralMeridianIsOneUnbrokenVerticalLine)
{
    const QImage& image = defaultDrawing().image;
    // From latitude 60 to -60: 580 -/+ 500 sin 60 degrees.
    for (int y = 148; y <= 1011; ++y)
        EXPECT_TRUE(isDark(image, 530, y)) << y;
}

// The labelled meridians run from latitude 60 down to -60 and end on the
// row y = 580 + 500 sin 60 degrees; since a line's end point is not drawn,
// the last point of each stays blank. On the right-hand side the last
// segments run leftwards, which shows whether the end point is left out
// whatever the direction of the line.
TEST(QtCanvasKresli, LabelledMeridiansStopShortOfTheirLastPoint)
{
    const QImage& image = defaultDrawing().image;
    grid::TraceCanvas trace;
    grid::DrawingState state;
    grid::kresli(trace, state, 0, 2);

    // Every meridian, labelled or half-step, ends on the bottom row.
    std::vector<QPoint> ends;
    for (const std::string& call : trace.calls()) {
        std::istringstream in(call);
        std::string op;
        int x = 0;
        int y = 0;
        if (in >> op >> x >> y && op == "LineTo" && y == 1013)
            ends.push_back({x, y});
    }
    ASSERT_EQ(ends.size(), 17u + 18u);
    // Labelled and half-step meridians alternate from the half-step one at
    // -85 degrees; the labelled ones are every second end from the second.
    std::vector<QPoint> labelled;
    std::vector<QPoint> sorted = ends;
    std::sort(sorted.begin(), sorted.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    for (std::size_t i = 1; i < sorted.size(); i += 2)
        labelled.push_back(sorted[i]);
    ASSERT_EQ(labelled.size(), 17u);
    for (const QPoint& p : labelled)
        EXPECT_FALSE(isDark(image, p.x(), p.y())) << "last point " << p.x() << "," << p.y();
}

TEST(QtCanvasKresli, LegendIsThreeTimesAsTallAsTheLabels)
{
    const QImage& image = defaultDrawing().image;
    const QImage device = whiteImage(1, 1);
    const QFontMetrics legend(pixelFont(32), &device);
    const QRect cell(500, 110, legend.horizontalAdvance(QStringLiteral("B =0\u00B0")), legend.height());
    const QRect dark = extent(image.copy(cell), isDark);
    EXPECT_GE(dark.height(), 20); // a capital B of a 32-pixel font; one of 11 pixels is about 8
}

TEST(QtCanvasKresli, DrawingRestoresTheFontAndLeavesAOnePixelPen)
{
    const DefaultDrawing& d = defaultDrawing();
    EXPECT_EQ(d.fontSizeAfter, 8);
    EXPECT_EQ(d.fontPixelsAfter, 11);
    EXPECT_EQ(d.penWidthAfter, 1);
}

TEST(QtCanvasKresli, PrintScaleOutlineIsAsWideAsTheMainPen)
{
    QImage image = whiteImage(900, 900, dpm600);
    int penAfter = -1;
    {
        QPainter painter(&image);
        {
            QtCanvas canvas(painter, Qt::white, pixelFont(67));
            grid::DrawingState state;
            state.radius = 300;
            state.printScale = true;
            grid::kresli(canvas, state, 0, 2); // factor 3 at 600 dpi: 3-pixel main lines
        }
        penAfter = painter.pen().width();
    }
    EXPECT_EQ(penAfter, 1);
    // The top of the outline a little right of the axis mark, above every
    // grid line: three dark rows around y = 189.
    for (int x : {495, 500, 505}) {
        std::vector<int> dark;
        for (int y = 150; y < 220; ++y)
            if (isDark(image, x, y))
                dark.push_back(y);
        EXPECT_EQ(dark, (std::vector<int>{188, 189, 190})) << "column " << x;
    }
}

} // namespace
