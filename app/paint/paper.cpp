#include "paint/paper.h"

#include "paint/bounds_canvas.h"
#include "paint/fonts.h"
#include "paint/qt_canvas.h"

#include <QPaintDevice>
#include <QPainter>

void drawOnPaper(QPainter& painter, const PaperDrawing& drawing)
{
    QtCanvas canvas(painter, Qt::white, paperFont(painter.device()->logicalDpiY()));
    drawing.draw(canvas);
}

QRect paperBounds(const PaperDrawing& drawing, int dpi)
{
    BoundsCanvas canvas(paperFont(dpi), dpi);
    drawing.draw(canvas);
    return canvas.bounds();
}
