#pragma once

#include <cstddef>
#include <vector>

namespace image {

// A picture's brightness, as the disk finder and the display read it: one
// sample per pixel, row after row from the top row of the picture as shown
// (for a FITS image, its last row), in the picture's own units (the
// physical values of a FITS image, 0 to 255 or 65535 for a photo's
// luminance). A pixel without data (a FITS image's blank or NaN pixel) is NaN.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<float> samples; // width * height

    float at(int x, int y) const { return samples[static_cast<std::size_t>(y) * width + x]; }
};

} // namespace image
