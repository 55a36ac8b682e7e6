// The grid for an instant on paper and fitted to a screen: the box it
// covers, measured without drawing, against the pixels it inks; and the
// resolution at which a drawing fits an area.

#include "command/command_error.h"
#include "kresli.h"
#include "observation/date_grid_paper.h"
#include "page_image.h"
#include "paint/fonts.h"
#include "paint/paper.h"
#include "paint/qt_canvas.h"
#include "paint/screen_fit.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

DateGridSubject march6(std::int32_t lineFactor, bool mirror)
{
    return {{-7.2516, -22.6745, 176.3224}, "6. 3. 2026 0:00 UT", lineFactor, mirror};
}

} // namespace

// The drawing's bounds decide the window's fit, and with the scale bar's the
// page of a saved file and the question before a print: the legend, the
// letters around the disk and the lines with their square-ended ticks. The text cells are filled with a
// brush that shows, so they count.
TEST(DateGridPaperBounds, HoldEveryInkedPixelAndNoMore)
{
    struct Row {
        const char* name;
        int dpi;
        std::int32_t diameterMm;
        std::int32_t lineFactor;
        bool mirror;
    };
    const Row rows[] = {
        {"600 dpi, 100 mm, pens of 3", 600, 100, 3, false},
        {"300 dpi, 60 mm, widest pens, projection", 300, 60, 10, true},
        {"75 dpi, 250 mm, hairlines as on screen", 75, 250, 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PaperDrawing drawing = dateGridOnPaper(march6(row.lineFactor, row.mirror), row.diameterMm, row.dpi);
        const QRect bounds = drawingBounds(drawing, row.dpi);
        QImage image = pageImage(QSize(bounds.right() + 100, bounds.bottom() + 100), row.dpi);
        // As drawOnPaper draws, but with a brush that shows the text cells.
        {
            QPainter painter(&image);
            QtCanvas canvas(painter, QColor(255, 255, 192), paperFont(row.dpi));
            drawing.draw(canvas);
        }
        const QRect inked = inkedBox(image);
        ASSERT_FALSE(inked.isEmpty());
        // The anti-aliased edge of a glyph may reach a pixel past its
        // advance, which is what the bounds measure of a text.
        EXPECT_TRUE(bounds.adjusted(-1, -1, 1, 1).contains(inked)) << "bounds " << bounds.x() << ',' << bounds.y() << ' ' << bounds.width()
                                            << 'x' << bounds.height() << ", inked " << inked.x() << ',' << inked.y()
                                            << ' ' << inked.width() << 'x' << inked.height();
        EXPECT_LE(inked.left() - bounds.left(), 2);
        EXPECT_LE(inked.top() - bounds.top(), 2);
        EXPECT_LE(bounds.right() - inked.right(), 2);
        EXPECT_LE(bounds.bottom() - inked.bottom(), 2);
    }
}

TEST(DateGridOnPaper, RefusesADiskThatCannotBeDrawn)
{
    struct Row {
        const char* name;
        std::int32_t diameterMm;
        std::int32_t resolution;
        const char* message; // none when it is drawn
    };
    const Row rows[] = {
        {"one millimetre", 1, 1200, nullptr},
        {"zero", 0, 1200, "Průměr musí být aspoň 1 mm"},
        {"negative", -250, 600, "Průměr musí být aspoň 1 mm"},
        {"largest at 1200 dpi", 45000000, 1200, nullptr},
        {"beyond 32 bits at 1200 dpi", 46000000, 1200, "Průměr 46000000 mm se nevejde do rozsahu kreslení"},
        {"the same at 600 dpi", 46000000, 600, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            const PaperDrawing drawing = dateGridOnPaper(march6(3, false), row.diameterMm, row.resolution);
            EXPECT_EQ(row.message, nullptr);
            EXPECT_EQ(drawing.diameterMm, row.diameterMm);
        } catch (const CommandError& e) {
            ASSERT_NE(row.message, nullptr) << e.what();
            EXPECT_EQ(e.message(), QString::fromUtf8(row.message));
        }
    }
}

namespace {

// The main grid's 100 mm disk at print scale, refused above a resolution.
PaperLayout mainGrid(std::int32_t refusedAbove)
{
    return [refusedAbove](std::int32_t resolution) {
        if (resolution > refusedAbove)
            throw CommandError(QStringLiteral("refused"));
        grid::DrawingState state{static_cast<std::int32_t>(grid::printScaleRadius(100, resolution)), resolution,
                                 true, 0};
        return PaperDrawing{100, [state](grid::Canvas& canvas) mutable { grid::kresli(canvas, state, 0, 2); }};
    };
}

bool fits(const PaperLayout& layout, std::int32_t resolution, QSize area)
{
    const QRect bounds = drawingBounds(layout(resolution), resolution);
    return bounds.width() <= area.width() && bounds.height() <= area.height();
}

} // namespace

TEST(FitToScreen, FindsTheHighestResolutionThatFits)
{
    struct Row {
        const char* name;
        QSize area;
        std::int32_t refusedAbove;
        std::int32_t resolution; // 0: the highest that fits, checked by measuring
    };
    const Row rows[] = {
        {"a window", {800, 700}, 100000, 0},
        {"a tall strip", {300, 2000}, 100000, 0},
        {"too small for any", {20, 20}, 100000, smallestScreenResolution},
        {"refused above 57 dpi", {800, 700}, 57, 57},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PaperLayout layout = mainGrid(row.refusedAbove);
        const ScreenFit fit = fitToScreen(layout, row.area);
        EXPECT_EQ(fit.bounds, drawingBounds(layout(fit.resolution), fit.resolution));
        if (row.resolution != 0) {
            EXPECT_EQ(fit.resolution, row.resolution);
            continue;
        }
        EXPECT_TRUE(fits(layout, fit.resolution, row.area));
        EXPECT_FALSE(fits(layout, fit.resolution + 1, row.area));
    }
}
