#pragma once

#include "paint/paper.h"

#include <QPageSize>

// The page a saved drawing goes on, the drawing laid out for the given
// resolution and drawn from the page's corner: the smallest ISO A size in
// portrait, A4 to A0, that holds all of it (margins, disk, labels and axis
// marks) with 8 mm to spare on the right and at the bottom. A drawing too
// large for A0 gets a page of just that size, rounded up to whole points,
// the unit a PDF page is measured in.
QPageSize exportPageSize(const PaperDrawing& drawing, int dpi);
