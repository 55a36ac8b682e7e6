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

// Screen scale uses fixed pixel counts; print scale lays the drawing out in
// millimetres for the state's resolution.
Metrics metricsOf(const DrawingState& state);

// Pen widths of a print-scale drawing: the main lines, and the half-step
// meridians and axis marks.
struct PenWidths {
    int main;
    int thin;
};
PenWidths printPenWidths(std::int32_t resolution, std::int32_t lineFactor);

// The disk radius for a diameter in millimetres. Both are wide enough for
// every 32-bit diameter, so that a caller can refuse what does not fit.
std::int64_t screenRadius(std::int32_t diameterMm);
std::int64_t printScaleRadius(std::int32_t diameterMm, std::int32_t resolution);

// Whether every pixel coordinate that a drawing of this radius with these
// metrics computes fits a signed 32-bit integer.
bool fitsPixelRange(std::int64_t radius, const Metrics& metrics);

} // namespace grid
