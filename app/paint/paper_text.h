#pragma once

#include <QPoint>
#include <QString>

class QPainter;

// Draws text in the painter's font and pen colour, its baseline starting at
// `baseline`. On an SVG the glyphs go as outlines rather than as text in a
// font: a file that leaves the machine, such as one sent to a print shop,
// then shows them as drawn here whether or not its viewer has the font,
// subscripts and minus signs included. PDFs embed the font instead and keep
// their text as text.
void drawPaperText(QPainter& painter, QPoint baseline, const QString& text);
