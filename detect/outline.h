#pragma once

// The outline of a spot: the boundary of its pixels as a polygon.

#include "picture_view.h"

#include <functional>
#include <vector>

namespace detect {

// The outer boundary of the pixels connected (by a side or a corner) to the
// pixel (i, j) of a small raster, where `holds(i, j)` tells which pixels are
// the spot's and (i, j) is the first of them in the order of rows, then
// columns. The polygon runs along the pixels' edges, clockwise as shown
// (y down), through the corners where it turns; its points are picture
// coordinates, pixel (i, j) of the raster being the picture's (x0 + i,
// y0 + j), whose corners lie half a pixel from its centre. Holes are not
// traced: the polygon encloses them. Pixels touching only by a corner are
// passed from one to the other through that corner.
std::vector<image::PicturePoint> outlineOf(const std::function<bool(int, int)>& holds, int i, int j, int x0, int y0);

} // namespace detect
