/*
 * Measures rendered pages in pixels and checks them in millimetres. Rows and columns are split
 * into runs of dark pixels, and the outline, margin and scale-bar measurements are all built on
 * those runs. Ink sums add up each pixel's darkness, so an anti-aliased line's width comes out in
 * pixels. The expect helpers turn an outline's pixel edges into millimetre checks.
 */
#include "page_measuring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace test_support {

namespace {

template <class Dark>
std::vector<Run> darkRuns(int length, Dark dark)
{
    std::vector<Run> runs;
    // Each run records where it starts and how many consecutive pixels are dark. For example, dark
    // pixels at 3, 4 and 5 give start 3 and length 3.
    for (int i = 0; i < length;) {
        if (!dark(i)) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < length && dark(i))
            ++i;
        runs.push_back({start, i - start});
    }
    return runs;
}

} // namespace

std::vector<Run> darkRunsOnRow(const QImage& image, int y)
{
    // A row outside the image has no runs, so callers see the same result as on a blank row.
    if (y < 0 || y >= image.height())
        return {};
    return darkRuns(image.width(), [&](int x) { return isDark(image, x, y); });
}

std::vector<Run> darkRunsOnColumn(const QImage& image, int x)
{
    if (x < 0 || x >= image.width())
        return {};
    return darkRuns(image.height(), [&](int y) { return isDark(image, x, y); });
}

double inkOnRow(const QImage& image, int y, int fromX, int toX)
{
    double ink = 0;
    // The range is clamped to the image and both ends are included. A full black pixel adds 1 and
    // grey 128 adds about 0.5, so a line two pixels wide, fully covered, sums to 2.
    for (int x = std::max(fromX, 0); x <= std::min(toX, image.width() - 1); ++x)
        ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

double inkOnColumn(const QImage& image, int x, int fromY, int toY)
{
    double ink = 0;
    for (int y = std::max(fromY, 0); y <= std::min(toY, image.height() - 1); ++y)
        ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

std::optional<Outline> measureOutline(const QImage& image, QPointF centreGuess, int besideCentre)
{
    Outline outline;
    int row = qRound(centreGuess.y());
    // Twice: the second time on the row and column through the centre that
    // the first found.
    for (int pass = 0; pass < 2; ++pass) {
        const auto across = darkRunsOnRow(image, row);
        if (across.empty()) {
            ADD_FAILURE() << "no outline on row " << row;
            return std::nullopt;
        }
        // The outline's left edge is the start of the first dark run and its right edge is one
        // past the end of the last dark run, so these are the outer edges of the ink.
        outline.left = across.front().start;
        outline.right = across.back().start + across.back().length;
        // The column is offset from the centre by besideCentre, so the top and bottom measured
        // there are short of the true extremes and the sag below corrects them.
        const int column = qRound(outline.centreX()) + besideCentre;
        const auto down = darkRunsOnColumn(image, column);
        if (down.empty()) {
            ADD_FAILURE() << "no outline on column " << column;
            return std::nullopt;
        }
        // Beside the centre the outline lies nearer to the centre than at
        // its top and bottom, by as much as a circle of the width found
        // across bends away over that distance.
        const double radius = (outline.right - outline.left) / 2;
        const double dx = column - outline.centreX();
        // For example, a radius of 500 and a column 30 pixels from the centre give 500 -
        // sqrt(250000 - 900), a sag of about 0.9 pixels, added outward at both the top and the
        // bottom.
        const double sag = radius > std::abs(dx) ? radius - std::sqrt(radius * radius - dx * dx) : 0;
        outline.top = down.front().start - sag;
        outline.bottom = down.back().start + down.back().length + sag;
        // The second pass uses the row through the vertical centre just found, so a guess that was
        // off by some rows does not cut a chord short of the full width.
        row = qRound(outline.centreY());
    }
    return outline;
}

namespace {

// The outer edges of the runs nearest to the expected low and high edges,
// each within the slack.
std::optional<std::pair<double, double>> outerEdgesNear(const std::vector<Run>& runs, double low, double high,
                                                        double slack)
{
    std::optional<double> first;
    std::optional<double> last;
    for (const Run& run : runs) {
        // The start and the end are chosen independently, so they may come from different runs.
        // With low 100 and a slack of 3, runs starting at 99 and 102 give 99, and on a tie the
        // earlier run is kept.
        if (std::abs(run.start - low) <= slack && (!first || std::abs(run.start - low) < std::abs(*first - low)))
            first = run.start;
        const double end = run.start + run.length;
        if (std::abs(end - high) <= slack && (!last || std::abs(end - high) < std::abs(*last - high)))
            last = end;
    }
    if (!first || !last)
        return std::nullopt;
    return std::make_pair(*first, *last);
}

} // namespace

std::optional<Outline> measureOutlineNear(const QImage& image, QRectF expected, double slack)
{
    Outline outline;
    QPointF centre = expected.center();
    // Twice: the second time through the centre that the first found.
    for (int pass = 0; pass < 2; ++pass) {
        const int row = qRound(centre.y());
        // Only the runs near the expected edges are used, so ink inside the disk or elsewhere on
        // the row or column is ignored.
        const auto across = outerEdgesNear(darkRunsOnRow(image, row), expected.left(), expected.right(), slack);
        const int column = qRound(centre.x());
        const auto down = outerEdgesNear(darkRunsOnColumn(image, column), expected.top(), expected.bottom(), slack);
        if (!across || !down) {
            ADD_FAILURE() << "no outline within " << slack << " pixels of its expected place on row " << row
                          << " or column " << column;
            return std::nullopt;
        }
        outline = {across->first, across->second, down->first, down->second};
        // The second pass measures through the centre the first pass found.
        centre = {outline.centreX(), outline.centreY()};
    }
    return outline;
}

void expectHundredMillimetreDiskAt8Mm(const Outline& outline, int dpi, double penMm)
{
    // Adding half the pen width to an outer edge gives the middle of the stroke, which must lie 8
    // mm from the page edge, give or take 0.3 mm.
    EXPECT_NEAR(pixelsToMm(outline.left, dpi) + penMm / 2, 8.0, 0.3);
    EXPECT_NEAR(pixelsToMm(outline.top, dpi) + penMm / 2, 8.0, 0.3);
    expectHundredMillimetreDisk(outline, dpi, penMm);
}

void expectHundredMillimetreDisk(const Outline& outline, int dpi, double penMm)
{
    // The outer width minus one pen width is the distance between the stroke centres on opposite
    // sides, which must be 100 mm, give or take 0.2 mm.
    EXPECT_NEAR(pixelsToMm(outline.right - outline.left, dpi) - penMm, 100.0, 0.2);
    EXPECT_NEAR(pixelsToMm(outline.bottom - outline.top, dpi) - penMm, 100.0, 0.2);
}

std::optional<InkMargins> inkMarginsMm(const QImage& page, int dpi)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width();
    int top = grey.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 255) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // No ink was found at all, so the page is blank and has no margins to report.
    if (right < 0)
        return std::nullopt;
    // Each margin counts the white pixels between a page edge and the nearest ink, so a right
    // margin of width - 1 - right means the last inked column sits right - 0 pixels from its edge.
    return InkMargins{pixelsToMm(left, dpi), pixelsToMm(top, dpi), pixelsToMm(grey.width() - 1 - right, dpi),
                      pixelsToMm(grey.height() - 1 - bottom, dpi)};
}

std::optional<double> scaleBarLengthMm(const QImage& page, int dpi)
{
    // Only runs of at least 40 mm count as the bar. At 600 dpi that is about 945 pixels, which is
    // longer than any text run.
    const int shortest = mmToPixels(40, dpi);
    auto longRun = [&](int y) -> std::optional<Run> {
        for (const Run& run : darkRunsOnRow(page, y))
            if (run.length >= shortest)
                return run;
        return std::nullopt;
    };
    int lowest = page.height() - 1;
    // Rows are scanned from the bottom up, so the lowest long run is taken as the bar.
    while (lowest >= 0 && !longRun(lowest))
        --lowest;
    if (lowest < 0)
        return std::nullopt;
    int highest = lowest;
    // The bar is followed upward over its contiguous rows, so the middle row is inside the bar's
    // thickness and not on an anti-aliased top or bottom edge.
    while (highest > 0 && longRun(highest - 1))
        --highest;
    const int middle = (highest + lowest) / 2;
    // Every row from highest to lowest has a long run, so the dereference of the middle row always
    // holds a value.
    const Run run = *longRun(middle);
    // The sum reaches 4 pixels past each end of the run, so the partly inked end pixels add their
    // coverage and the length comes out finer than a whole pixel.
    return pixelsToMm(inkOnRow(page, middle, run.start - 4, run.start + run.length + 3), dpi);
}

} // namespace test_support
