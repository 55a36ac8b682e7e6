#pragma once

#include "canvas.h"
#include "drawing_state.h"

namespace grid {

// Draws the main grid for a whole B: the disk's outline, the parallels every
// ten degrees from -50 to 50 with a tick at every degree of longitude, the
// labelled meridians every ten degrees from -80 to 80 with a tick at every
// degree of latitude, the half-step meridians between them, two axis marks and
// the legend naming B.
//
// Given:
//   canvas     Canvas        the surface drawn on; its font size at entry is
//                            the labels' size
//   state      DrawingState  radius (device pixels), resolution (dots per
//                            inch) and screen or print scale
//   bIndex     int           the B radio group's selected index: B in whole
//                            degrees, 0 to 7
//   lineIndex  int           the line-width box's selected index, 0 to 9
//                            (-1 for none)
//
// Returned:
//   state      DrawingState  lineFactor set to lineIndex + 1
//   canvas     Canvas        the drawing; its font size restored and its
//                            pen width set to 1
//
// Notes:
// 1) bIndex and lineIndex are read at every call, as the window's controls
//    stand then.
// 2) Every pixel comes from rounding extended-precision values stored as
//    doubles in a fixed order (see kresli.cpp and pixel_mapping.h); the
//    golden traces in tests/golden hold them exactly. The caller checks
//    beforehand that the radius fits (fitsPixelRange); nothing is thrown.
void kresli(Canvas& canvas, DrawingState& state, int bIndex, int lineIndex);

} // namespace grid
