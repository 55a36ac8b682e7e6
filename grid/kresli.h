#pragma once

#include "canvas.h"
#include "drawing_state.h"

namespace grid {

// Draws the whole grid on the canvas: the disk's outline, the parallels every
// ten degrees from -50 to 50 with a tick at every degree of longitude, the
// labelled meridians every ten degrees from -80 to 80 with a tick at every
// degree of latitude, the half-step meridians between them, two axis marks and
// the legend naming B.
//
// bIndex is the B radio group's selected index (B in whole degrees, 0 to 7);
// lineIndex is the line-width box's selected index (-1 for none), which sets
// state.lineFactor. Both are read at every call. The canvas's font size is
// restored and its pen width set to 1 when the drawing completes.
void kresli(Canvas& canvas, DrawingState& state, int bIndex, int lineIndex);

} // namespace grid
