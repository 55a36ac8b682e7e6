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
#include <optional>
#include <span>
#include <vector>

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

// A degree label: the number `value` at the crossing of the parallel at `lat`
// and the meridian at `lon` (degrees), in a corner between the two
// lines there. Its corner is the one that opens most towards `towards`, a
// direction of the sky (west and north positive); where that one is taken,
// the one towards `aside`, which must lie across the other line at the point
// from the one the label is beside, so that the label stays on the same side
// of its own line as its neighbours.
struct DegreeLabel {
    int lat;
    long double lon; // from the central meridian; a whole degree but on a grid of Carrington longitudes
    int value;
    SkyPoint towards;
    SkyPoint aside;
};

// Where the degree labels' cells go: the top-left corner of each, in the
// order of `labels`, or nothing for a label on the far side of the Sun or one
// left out. Labels with lon 0 stand beside the central meridian and run along
// it in order of latitude; those with lat 0 stand beside the equator and run
// along it in order of longitude; the equator's label at lon 0 belongs to
// both. They are placed from the disk's centre outwards, so that where the
// lines crowd towards the limb it is the outer labels that give way: each
// takes its first corner that covers no label placed before and keeps it in
// order along its line with the labels placed beside it there, and is left
// out when neither corner does. `gap` is the least distance between a
// label's cell and the lines, and `em` the labels' font height, in pixels.
std::vector<std::optional<CanvasPoint>> placeDegreeLabels(const SunProjection& sun, std::span<const DegreeLabel> labels,
                                                          long double gap, long double em);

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
