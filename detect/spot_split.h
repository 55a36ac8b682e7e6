#pragma once

// A dark region split into spots: one spot for each umbra, the darkest
// cores of the region, and the penumbra around them shared out among them.

#include "dark_regions.h"

#include <limits>
#include <vector>

namespace detect {

// A dark region laid out as a small raster: its bounds in the picture and
// each pixel's contrast, +infinity for the pixels within the bounds that are
// not the region's.
struct RegionPatch {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::vector<float> contrast;

    bool holds(int i, int j) const
    {
        return i >= 0 && j >= 0 && i < width && j < height &&
               contrast[static_cast<std::size_t>(j) * width + i] != std::numeric_limits<float>::infinity();
    }
};

RegionPatch patchOf(const DarkPixels& dark, const DarkRegion& region);

// The spots of a region: for each pixel of the patch, the spot it belongs
// to, numbered from 0 (the spot with the darkest umbra first), or -1 for a
// pixel that is not the region's.
struct SpotSplit {
    std::vector<int> spotOf;
    int spots = 0;
};

// Splits a region into spots.
//
//   patch       the region
//   umbraLevel  the contrast at or below which a pixel belongs to an umbra;
//               at least the region's darkest contrast
//   depth       how much darker than where it meets a darker umbra (or than
//               umbraLevel, for an umbra of its own) a second umbra must get
//               to count: the umbrae of the region are its cores below
//               umbraLevel, and within a core the minima this much deeper
//               than the saddle between them and a darker one, which keeps
//               the noise of one umbra from splitting it; such an umbra also
//               has at least two pixels
//
// Method: the umbra pixels are taken from the darkest up and joined as they
// touch (by a side or a corner); where two cores meet, the shallower one
// becomes an umbra of its own if it is `depth` deep. Every pixel of the
// region is then given to the umbra whose flood, rising from all umbrae at
// once through ever brighter pixels, reaches it first (a watershed), so that
// a penumbra with several umbrae is shared out along its brightest ridges.
// The region's darkest core is always a spot.
SpotSplit splitIntoSpots(const RegionPatch& patch, float umbraLevel, float depth);

} // namespace detect
