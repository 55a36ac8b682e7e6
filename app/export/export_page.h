#pragma once

#include "paint/paper.h"

#include <QPageSize>
#include <QPoint>

// Everything on a saved page, the drawing and its scale bar, keeps this far
// from every edge of the page, where printers cannot print.
inline constexpr double pageMarginMm = 8.0;

// The page a saved drawing goes on, and where on it the drawing's corner,
// its (0, 0), goes, in pixels of the resolution the drawing is laid out for.
// The drawing starts at the page's corner and moves right and down as far as
// its letters and marks reach into the margin there; the page is the
// smallest ISO A size in portrait, A4 to A0, that then holds all of it with
// the margin on the right and at the bottom too. A drawing too large for A0
// gets a page of just that size, rounded up to whole points, the unit a PDF
// page is measured in.
struct ExportPage {
    QPageSize size;
    QPoint origin;
};
ExportPage exportPage(const PaperDrawing& drawing, int dpi);
