// The box a drawing covers on paper, measured without drawing, against the
// pixels the same drawing inks on a page image.

#include "fonts.h"
#include "kresli.h"
#include "paper.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every pixel that is not white.
QRect inkedBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace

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

        QImage page(2 * row.radius + 400, 2 * row.radius + 400, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(std::lround(row.dpi / 0.0254));
        page.setDotsPerMeterX(dotsPerMetre);
        page.setDotsPerMeterY(dotsPerMetre);
        page.fill(Qt::white);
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
