#pragma once

#include "export/export_page.h"
#include "paint/paper.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

// An SVG document of the drawing, laid out for the given resolution, on the
// page and at the place that exportPage gives, on white or transparent
// paper. Its width and height are in millimetres and one unit of its
// coordinates is one pixel of that resolution, so that drawing programs open
// it at true size; its texts are outlines (see drawPaperText), in whole
// pixels (compactSvgOutlines), and every element names the font they come
// from. It carries a title.
QByteArray svgDocument(const PaperDrawing& drawing, const ExportPage& page, int dpi, const QString& title,
                       PaperBackground background);

// The drawing as Qt's SVG generator writes it, before svgDocument joins its
// lines and compacts its outlines: a document of the given size in pixels of the resolution, one unit
// to a pixel, the drawing's corner at `origin`. Throws CommandError when the
// generator cannot be painted on.
QByteArray generatedSvg(const PaperDrawing& drawing, QSize pixels, int dpi, const QString& title,
                        QPoint origin = {}, PaperBackground background = PaperBackground::White);
