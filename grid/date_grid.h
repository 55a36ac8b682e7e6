#pragma once

#include "canvas.h"
#include "grid_lines.h"

#include <cstdint>
#include <string>

namespace grid {

// The Sun's orientation at one instant, in degrees.
struct SunView {
    double b0Deg; // heliographic latitude of the disk centre, -90 to 90
    double pDeg;  // position angle of the north end of the axis, from celestial north towards east
    double l0Deg; // Carrington longitude of the disk centre
};

// What the drawing holds: the grid for reading positions, or a plain disk
// to sketch in.
enum class DateGridContent {
    Grid,      // the lines at their spacing, with ticks and degree labels
    LightGrid, // the lines every 10 degrees of the central meridian's longitude,
               // one device pixel wide, without ticks or labels
    DiskOnly,  // no lines, no axis marks and no letters
};

struct DateGridOptions {
    SunView view;
    std::string instant;     // the legend's date and time, e.g. "6. 3. 2026 0:00 UT"
    std::int32_t radius;     // disk radius in device pixels
    std::int32_t resolution; // dots per inch the print-scale metrics are for
    std::int32_t lineFactor; // 0..10: line width as in the main grid
    std::int32_t diameterMm; // for the legend
    bool mirror;             // projection (east and west swapped) instead of direct view
    GridLines lines = {};    // the spacing of the lines and the meridians' longitudes
    DateGridContent content = DateGridContent::Grid;
};

// Draws the grid of heliographic latitude and longitude for one instant: the
// disk's outline, the visible parts of the parallels every spacing degrees
// from -90 + spacing to 90 - spacing and of the meridians of
// grid::meridians (every spacing degrees from -90 to 90 from the central
// meridian, or at whole multiples of the spacing of Carrington longitude,
// with the central meridian too), with a tick at every degree (of
// Carrington longitude along the parallels of a Carrington grid) and degree
// labels; the Sun as seen from the Earth with celestial north up and the
// axis turned by P; N, E, S and W outside the limb, the ends of the axis
// marked at the limb, and a legend below the disk.
//
// Given:
//   canvas   Canvas           the surface drawn on; its font size at entry
//                             is the labels' size
//   options  DateGridOptions  the Sun's orientation (degrees), the legend's
//                             instant, the radius (device pixels), the
//                             resolution (dots per inch), the line factor,
//                             the diameter (mm), the view, the lines and
//                             the content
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
// 4) Negative labels carry a true minus sign (U+2212).
// 5) A plain disk (options.content) leaves out what its content says; the
//    outline and the legend are always drawn.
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
