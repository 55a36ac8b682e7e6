#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>

namespace grid {

// The Sun's orientation at one instant, in degrees.
struct SunView {
    double b0Deg; // heliographic latitude of the disk centre, -90 to 90
    double pDeg;  // position angle of the north end of the axis, from celestial north towards east
    double l0Deg; // Carrington longitude of the disk centre
};

struct DateGridOptions {
    SunView view;
    std::string instant;     // the legend's date and time, e.g. "6. 3. 2026 0:00 UT"
    std::int32_t radius;     // disk radius in device pixels
    std::int32_t resolution; // dots per inch the print-scale metrics are for
    std::int32_t lineFactor; // 0..10: line width as in the main grid
    std::int32_t diameterMm; // for the legend
    bool mirror;             // projection (east and west swapped) instead of direct view
};

// Draws the grid of heliographic latitude and longitude for one instant: the
// disk's outline, the visible parts of the parallels every ten degrees from
// -80 to 80 and of the meridians every ten degrees from -90 to 90 from the
// central meridian, with a tick at every degree and degree labels; the Sun as
// seen from the Earth with celestial north up and the axis turned by P; N, E,
// S and W outside the limb, the ends of the axis marked at the limb, and a
// legend below the disk.
//
// Given:
//   canvas   Canvas           the surface drawn on; its font size at entry
//                             is the labels' size
//   options  DateGridOptions  the Sun's orientation (degrees), the legend's
//                             instant, the radius (device pixels), the
//                             resolution (dots per inch), the line factor,
//                             the diameter (mm) and the view
//
// Returned:
//   canvas   Canvas           the drawing; its font size restored and its
//                             pen width set to 1
//
// Notes:
// 1) The metrics are the main grid's at print scale for the options'
//    resolution.
// 2) Every vertex lies within a pixel of the Sun's orthographic projection
//    (tests/grid/date_grid_trace_test.cpp); the golden traces hold the
//    pixels exactly.
// 3) The caller checks beforehand that the radius fits
//    (dateGridFitsPixelRange); nothing is thrown.
void drawDateGrid(Canvas& canvas, const DateGridOptions& options);

// Whether drawDateGrid's pixels fit the canvas's coordinates.
//
// Given:
//   radius      int64  disk radius, device pixels
//   resolution  int32  dots per inch of the print-scale metrics
//   fontSize    int    the canvas's font size, points
//
// Returned (function value):
//   true when every pixel coordinate that drawDateGrid computes for these
//   fits a signed 32-bit integer
bool dateGridFitsPixelRange(std::int64_t radius, std::int32_t resolution, int fontSize);

} // namespace grid
