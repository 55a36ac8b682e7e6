#pragma once

// Where the date grid puts its texts: degree labels in the corner between the
// two lines that cross at their point, the letters N, E, S and W outside the
// limb and the legend below the disk. Shared with the date grid's drawing and
// its tests, not part of the grid's interface.
//
// The canvas cannot measure text, so the sizes of text cells are estimated
// from the font size: generously, so that a label keeps clear of its lines in
// the usual sans-serif fonts.

#include "drawing_state.h"
#include "sun_projection.h"

#include <cstddef>
#include <cstdint>

namespace grid {

// The estimated cell of a text of `characters` characters.
struct TextBox {
    long double width;
    long double height;
};

// The height of a font of `points` points in pixels of a device of the given
// dots per inch.
long double emPixels(int points, std::int32_t resolution);
TextBox textBox(std::size_t characters, long double em);

// The top-left corner of a box laid in the corner between two lines that
// cross at `at` with the canvas directions u and v, so that it keeps `gap`
// pixels from both: in the one of the four corners that opens most towards
// `towards`. The lines must cross at an angle.
CanvasPoint placeInCorner(CanvasPoint at, CanvasPoint u, CanvasPoint v, CanvasPoint towards, TextBox box,
                          long double gap);

// The texts around the disk. The letters stand 3 label offsets beyond the
// limb, clear of the axis marks, which reach 2 offsets beyond it; the
// legend's lines start at the disk's left edge one label offset below S.
struct Surroundings {
    CanvasPoint north;
    CanvasPoint south;
    CanvasPoint left;  // E in a direct view, W in a mirrored one
    CanvasPoint right;
    CanvasPoint legend;
    long double legendLineStep;
};

Surroundings surroundings(long double radius, const Metrics& metrics, long double labelEm, long double legendEm);

} // namespace grid
