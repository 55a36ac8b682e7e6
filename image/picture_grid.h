#pragma once

// The grid of heliographic latitude and longitude as it lies in a picture of
// the Sun: the visible parts of the parallels and meridians, as polylines in
// picture coordinates, for an overlay drawn over the picture at any zoom;
// where their degree labels belong along the limb; and how labels of a
// given size are set along the limb clear of each other.

#include "grid_lines.h"
#include "picture_view.h"

#include <optional>
#include <span>
#include <vector>

namespace image {

// One visible stretch of a grid line, from one end to the other: where a
// line passes behind the limb it breaks into stretches, each ending exactly
// on the limb.
using Polyline = std::vector<PicturePoint>;

struct GridLine {
    bool parallel = false; // a parallel of latitude, or else a meridian
    // Its label: the latitude, the longitude from the central meridian, or
    // the Carrington longitude (0 to 359) as the grid's longitudes are.
    int degrees = 0;
    // The equator or the central meridian, which an overlay draws stronger.
    bool strong = false;
    // False for the central meridian of a grid of Carrington longitudes,
    // which is no line of that grid and has no label.
    bool labelled = true;
    std::vector<Polyline> stretches;
};

// The parallels every lines.spacingDeg from -90 + spacing to 90 - spacing
// and the meridians of grid::meridians for the disk's Carrington longitude
// l0Deg (with Carrington longitudes, also the central meridian, unlabelled),
// each sampled every `sampleDeg` along the line and cut exactly at the
// limb; lines wholly behind the limb are left out. The spacing must be one
// of grid::lineSpacings, and sampleDeg positive; a degree of arc is 0.02
// disk radii, so at the default sampling the chords stray from the true
// curves by less than 4e-5 disk radii.
std::vector<GridLine> pictureGrid(const PictureView& view, const grid::GridLines& lines, double l0Deg,
                                  double sampleDeg = 1.0);

// Where a grid line's label belongs: beside a point of the limb, outside
// the disk, in picture coordinates.
struct GridLabel {
    PicturePoint at;
    int degrees = 0;
    bool parallel = false;
    bool strong = false;
};

// The labels of a grid's lines along the limb, most wanted first: the
// equator's and the central meridian's, then the parallels' and the
// meridians' by their distance from them. A parallel up to 50 degrees is
// labelled at both ends of its visible stretch, where it meets the limb (a
// parallel seen all round has none). A meridian is labelled where the limb
// is, seen from the disk's centre, beyond its point at latitude 60 on the
// hemisphere tilted towards the observer (the northern one for B0 = 0):
// meridians meet the limb at the poles, or near one, where they crowd
// together, while at 60 degrees they stand apart in the order of their
// longitudes, within 30 degrees of the pole's direction. So the meridians'
// labels stand about the pole and the parallels' at the sides, 40 degrees
// or more from it.
std::vector<GridLabel> gridLabels(const PictureView& view, std::span<const GridLine> grid);

// A label's cell to be set beside a point, outwards from the disk: any
// units, such as a window's pixels, in which `outward` is a unit vector.
struct LabelCell {
    PicturePoint at;
    PicturePoint outward;
    double width = 0.0;
    double height = 0.0;
};

// The top-left corner of each cell, set `gap` beyond its point along its
// outward direction so that the cell's nearest side keeps the gap, in the
// order of the cells; nothing for a cell that would come nearer than the
// gap to a cell set before it, which is left out.
std::vector<std::optional<PicturePoint>> setClearOfEachOther(std::span<const LabelCell> cells, double gap);

} // namespace image
