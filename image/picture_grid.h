#pragma once

// The grid of heliographic latitude and longitude as it lies in a picture of
// the Sun: the visible parts of the parallels and meridians, as polylines in
// picture coordinates, for an overlay drawn over the picture at any zoom.

#include "picture_view.h"

#include <vector>

namespace image {

// One visible stretch of a grid line, from one end to the other: where a
// line passes behind the limb it breaks into stretches, each ending exactly
// on the limb.
using Polyline = std::vector<PicturePoint>;

struct GridLine {
    bool parallel = false; // a parallel of latitude, or else a meridian
    int degrees = 0;       // its latitude, or its longitude from the central meridian
    std::vector<Polyline> stretches;
};

// The parallels every `stepDeg` from -90 + step to 90 - step and the
// meridians every `stepDeg` from -90 to 90 from the central meridian, each
// sampled every `sampleDeg` along the line and cut exactly at the limb;
// lines wholly behind the limb are left out. stepDeg must divide 90, and
// sampleDeg must be positive; a degree of arc is 0.02 disk radii, so at the
// default sampling the chords stray from the true curves by less than 4e-5
// disk radii.
std::vector<GridLine> pictureGrid(const PictureView& view, int stepDeg = 10, double sampleDeg = 1.0);

} // namespace image
