// The box a drawing covers on paper, measured without drawing, against the
// pixels the same drawing inks on a page image.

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
        int radius;
        int bIndex;
        int lineIndex;
    };
    const Row rows[] = {
        {"300 dpi, 100 mm, B 0, hairlines", 300, 591, 0, 0},
        {"300 dpi, 60 mm, B 7, widest pens", 300, 354, 7, 9},
        {"600 dpi, 40 mm, B 3, pens of 3", 600, 472, 3, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        grid::DrawingState state{row.radius, row.dpi, true, 0};
        const PaperDrawing drawing{0, [&](grid::Canvas& canvas) { grid::kresli(canvas, state, row.bIndex, row.lineIndex); }};

        QImage page = pageImage(QSize(2 * row.radius + 400, 2 * row.radius + 400), row.dpi);
        {
            QPainter painter(&page);
            drawOnPaper(painter, drawing);
        }
        const QRect inked = inkedBox(page);
        const QRect bounds = paperBounds(drawing, row.dpi);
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
