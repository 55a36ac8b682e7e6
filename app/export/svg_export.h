#pragma once

#include "paint/paper.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

// An SVG document of the drawing, laid out for the given resolution and drawn
// from the corner of a page of the given size. Its width and height are in
// millimetres and one unit of its coordinates is one pixel of that
// resolution, so that drawing programs open it at true size; text stays
// text. It carries a title.
QByteArray svgDocument(const PaperDrawing& drawing, const QPageSize& page, int dpi, const QString& title);

// The drawing as Qt's SVG generator writes it, before svgDocument joins its
// lines: a document of the given size in pixels of the resolution, one unit
// to a pixel. Throws CommandError when the generator cannot be painted on.
QByteArray generatedSvg(const PaperDrawing& drawing, QSize pixels, int dpi, const QString& title);
