#pragma once

// Reading a FITS file's image with cfitsio: the first HDU that holds a 2-D
// image, plain or tile-compressed, with BITPIX 8, 16, 32, 64, -32 or -64,
// scaled by BZERO and BSCALE.

#include "fits_header.h"
#include "raster.h"

#include <string>

namespace image {

struct FitsImage {
    // The physical values, shown as astronomers show a FITS image: its first
    // row at the bottom, so that shown pixel (x, y) is FITS pixel
    // (x + 1, NAXIS2 - y). Blank (BLANK) and NaN pixels are NaN.
    Raster raster;
    FitsHeader header;
};

// Whether the bytes begin as a FITS file does ("SIMPLE  =" in the first
// card).
bool looksLikeFits(const char* data, std::size_t size);

// Reads the file at `path`, taken literally (not as cfitsio's extended file
// name syntax). Throws PictureError when it is no FITS file, has no 2-D
// image in any HDU, declares an image outside checkPictureSize's limits
// (refused before the pixels are allocated), or ends before its data does.
FitsImage readFits(const std::string& path);

} // namespace image
