#pragma once

#include "raster.h"

namespace synthetic {

// A picture as it comes back from a JPEG file of the given quality (0 to
// 100) written by Qt: rounded to 8-bit grey, compressed and decoded.
image::Raster jpegCompressed(const image::Raster& picture, int quality);

} // namespace synthetic
