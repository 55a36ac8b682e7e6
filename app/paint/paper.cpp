/*
 * Puts a PaperDrawing on a painter and measures it. drawOnPaper runs the drawing's draw function
 * on a QtCanvas and then adds the scale bar. drawingBounds runs the same function on a
 * BoundsCanvas to find the pixels it covers. paperBounds widens that box by the bar that
 * scaleBarUnder places below it.
 */
#include "paint/paper.h"

#include "paint/bounds_canvas.h"
#include "paint/fonts.h"
#include "paint/paper_text.h"
#include "paint/qt_canvas.h"
#include "paint/scale_bar.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

void drawScaleBar(QPainter& painter, const ScaleBar& scale)
{
    painter.save();
    painter.fillRect(scale.bar, Qt::black);
    painter.setFont(scale.font);
    painter.setPen(Qt::black);
    drawPaperText(painter, scale.baseline, scale.caption);
    painter.restore();
}

} // namespace

void drawOnPaper(QPainter& painter, const PaperDrawing& drawing, PaperBackground background)
{
    const QColor paper = background == PaperBackground::White ? QColor(Qt::white) : QColor(Qt::transparent);
    {
        // The canvas lives only inside this block. Its destructor draws the lines it still holds,
        // so they are on the page before the scale bar is drawn.
        QtCanvas canvas(painter, paper, paperFont(painter.device()->logicalDpiY()));
        drawing.draw(canvas);
    }
    if (drawing.scaleBar) {
        // The drawing is laid out for the device's horizontal resolution.
        const int dpi = painter.device()->logicalDpiX();
        drawScaleBar(painter, scaleBarUnder(drawingBounds(drawing, dpi), dpi, drawing.diameterMm));
    }
}

QRect paperBounds(const PaperDrawing& drawing, int dpi)
{
    const QRect bounds = drawingBounds(drawing, dpi);
    // QRect's | gives the smallest rectangle that holds both the drawing and the bar with its
    // caption.
    return drawing.scaleBar ? bounds | scaleBarUnder(bounds, dpi, drawing.diameterMm).bounds : bounds;
}

QRect drawingBounds(const PaperDrawing& drawing, int dpi)
{
    BoundsCanvas canvas(paperFont(dpi), dpi);
    drawing.draw(canvas);
    return canvas.bounds();
}
