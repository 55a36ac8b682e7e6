/*
 * Draws text with QPainter. When the painter writes an SVG, it fills the text's outlines in the
 * pen's colour instead.
 */
#include "paint/paper_text.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

void drawPaperText(QPainter& painter, QPoint baseline, const QString& text)
{
    if (painter.paintEngine()->type() != QPaintEngine::SVG) {
        painter.drawText(baseline, text);
        return;
    }
    QPainterPath outlines;
    outlines.addText(baseline, painter.font(), text);
    painter.fillPath(outlines, painter.pen().color());
}
