// The box a drawing covers on paper with its scale bar, measured without
// drawing, against the pixels the same drawing inks on a page image.

#include "drawing_state.h"
#include "kresli.h"
#include "page_image.h"
#include "paint/paper.h"

#include <QPainter>
#include <gtest/gtest.h>

TEST(PaperBoundsTest, HoldEveryInkedPixelAndNoMore)
{
    struct Row {
        const char* name;
        int dpi;
        int diameterMm;
        int bIndex;
        int lineIndex;
        bool scaleBar;
    };
    const Row rows[] = {
        {"300 dpi, 100 mm, B 0, hairlines", 300, 100, 0, 0, true},
        {"300 dpi, 60 mm, B 7, widest pens", 300, 60, 7, 9, true},
        {"600 dpi, 40 mm, B 3, pens of 3", 600, 40, 3, 2, true},
        {"600 dpi, 40 mm, B 3, pens of 3, without a scale bar", 600, 40, 3, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        grid::DrawingState state{static_cast<std::int32_t>(grid::printScaleRadius(row.diameterMm, row.dpi)), row.dpi,
                                 true, 0};
        const PaperDrawing drawing{
            row.diameterMm, [&](grid::Canvas& canvas) { grid::kresli(canvas, state, row.bIndex, row.lineIndex); },
            row.scaleBar};

        const QRect bounds = paperBounds(drawing, row.dpi);
        QImage page = pageImage(QSize(bounds.right() + 200, bounds.bottom() + 200), row.dpi);
        {
            QPainter painter(&page);
            drawOnPaper(painter, drawing);
        }
        const QRect inked = inkedBox(page);
        ASSERT_FALSE(inked.isEmpty());
        EXPECT_TRUE(bounds.contains(inked)) << "bounds " << bounds.x() << ',' << bounds.y() << ' ' << bounds.width()
                                            << 'x' << bounds.height() << ", inked " << inked.x() << ',' << inked.y()
                                            << ' ' << inked.width() << 'x' << inked.height();
        // Tight to within a pixel or two of a round cap or a glyph's side
        // bearing.
        EXPECT_LE(inked.left() - bounds.left(), 2);
        EXPECT_LE(inked.top() - bounds.top(), 2);
        EXPECT_LE(bounds.right() - inked.right(), 2);
        EXPECT_LE(bounds.bottom() - inked.bottom(), 2);
    }
}
