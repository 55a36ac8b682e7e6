#pragma once

// The parts of a picture's disk darker than the quiet Sun by a given
// fraction, as connected regions, found in one pass over the rows: only the
// dark pixels are kept, so that the memory follows the spots rather than
// the picture.

#include "picture_brightness.h"
#include "quiet_sun.h"

#include <cstddef>
#include <vector>

namespace detect {

// A stretch of dark pixels in one row, from column x0 to x1 inclusive; the
// contrast of its pixels lies from `first` on in DarkPixels::contrast.
struct Run {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
    std::size_t first = 0;
};

// The dark pixels of a picture's disk, as runs in the order of rows and,
// within a row, of columns. Contrast is the picture's brightness over the
// quiet Sun's (1 on the quiet Sun, 0 black), smoothed as below.
struct DarkPixels {
    std::vector<Run> runs;
    std::vector<float> contrast;
    // Whether the pass stopped at the limit of pixels it was given, leaving
    // the rest of the disk unread.
    bool overflowed = false;
};

// The pixels within the quiet Sun's reach whose contrast is at most
// `threshold`. With `smooth` the contrast is smoothed over each pixel and
// its eight neighbours by the binomial weights 1 2 1 (a Gaussian of about
// 0.7 pixel), which takes the noise of single pixels down to 0.375 of
// itself; pixels beyond the reach, and samples that are not finite, count
// as quiet Sun. Stops when more than `mostPixels` are dark.
DarkPixels darkPixels(const image::PictureBrightness& picture, const QuietSun& quiet, float threshold, bool smooth,
                      std::size_t mostPixels);

// One connected region of dark pixels (pixels touching by a side or a
// corner): its runs (indices into DarkPixels::runs, in their order), its
// darkest contrast, its count of pixels and its bounds in the picture.
struct DarkRegion {
    std::vector<std::size_t> runs;
    float darkest = 1.0f;
    std::size_t pixels = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The connected regions of the dark pixels, in the order of their first
// run.
std::vector<DarkRegion> connectedRegions(const DarkPixels& dark);

} // namespace detect
