#pragma once

#include <cstdint>

namespace grid {

// The values that decide how large the grid is drawn and with which metrics.
// One instance is shared by the window's commands, which set it, and by
// kresli, which reads it.
struct DrawingState {
    std::int32_t radius = 500;     // disk radius in device pixels of the surface
    std::int32_t resolution = 600; // dots per inch the print-scale metrics are for
    bool printScale = false;       // print-scale metrics are in force
    std::int32_t lineFactor = 0;   // line-width box's selected index + 1, set by each drawing
};

// Where the disk's bounding box starts, how far ticks reach to either side of
// a line, and how far labels stand off their point, in device pixels.
struct Metrics {
    std::int32_t left;
    std::int32_t top;
    std::int32_t tick;
    std::int32_t off;
};

// The metrics of a drawing.
//
// Given:
//   state  DrawingState  screen or print scale, and the resolution (dots
//                        per inch)
//
// Returned (function value):
//   Metrics, device pixels: at screen scale the fixed (30, 80, 3, 6); at
//   print scale an 8 mm margin, a 0.7 mm tick and a 1.2 mm label offset,
//   each rounded to the nearest pixel
//
// Notes:
//   The pixels per millimetre are kept as a 32-bit float and the products
//   formed from it in extended precision: the golden traces hold the
//   result.
Metrics metricsOf(const DrawingState& state);

// Pen widths of a print-scale drawing: the main lines, and the half-step
// meridians and axis marks.
struct PenWidths {
    int main;
    int thin;
};

// The pens of a print-scale drawing.
//
// Given:
//   resolution  int32  dots per inch
//   lineFactor  int32  the line-width box's index + 1, 1 to 10
//
// Returned (function value):
//   PenWidths, device pixels: main = resolution / 600 x lineFactor and
//   thin = resolution / 1125 x lineFactor, each rounded to the nearest
//   pixel (0 draws one-pixel lines)
PenWidths printPenWidths(std::int32_t resolution, std::int32_t lineFactor);

// The disk radius for a diameter.
//
// Given:
//   diameterMm  int32  the diameter field's value, millimetres
//   resolution  int32  dots per inch (printScaleRadius)
//
// Returned (function value):
//   screenRadius      twice the diameter, screen pixels
//   printScaleRadius  half the diameter at the resolution, device pixels,
//                     rounded to the nearest
//
// Notes:
//   Both are 64-bit, wide enough for every 32-bit diameter, so that a caller
//   can refuse what does not fit (fitsPixelRange); nothing is thrown.
std::int64_t screenRadius(std::int32_t diameterMm);
std::int64_t printScaleRadius(std::int32_t diameterMm, std::int32_t resolution);

// Whether kresli's pixels fit the canvas's coordinates.
//
// Given:
//   radius   int64    disk radius, device pixels (may be negative)
//   metrics  Metrics  the drawing's metrics (metricsOf)
//
// Returned (function value):
//   true when every pixel coordinate that a drawing of this radius with
//   these metrics computes, labels and legend included, fits a signed
//   32-bit integer
bool fitsPixelRange(std::int64_t radius, const Metrics& metrics);

} // namespace grid
