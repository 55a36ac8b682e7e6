#pragma once

// Reading a FITS file's image with cfitsio: the first HDU that holds a 2-D
// image, plain or tile-compressed, with BITPIX 8, 16, 32, 64, -32 or -64,
// scaled by BZERO and BSCALE.
//
// cfitsio 4.2 trusts the data of a tile-compressed image (damaged Rice data
// make it read past its buffers, damaged GZIP data can keep it decoding
// without end), so the program runs this reading only in a process of its
// own, the FITS helper (see fits_helper/), never in the window's.

#include "fits_header.h"
#include "raster.h"

#include <cstddef>
#include <functional>

namespace image {

struct FitsImage {
    // The physical values, shown as astronomers show a FITS image: its first
    // row at the bottom, so that shown pixel (x, y) is FITS pixel
    // (x + 1, NAXIS2 - y). Blank (BLANK) and NaN pixels are NaN.
    Raster raster;
    FitsHeader header;
};

// Reads a FITS file from its bytes.
//
// Given:
//   data, size     the file's bytes, which stay unchanged while it reads
//   sizeKnown      called once the image's size is known and accepted,
//                  with its header, before the pixels are decoded (the
//                  helper reports it early, so that its client can set the
//                  decoding's deadline by the image's size); may be empty
//
// Returned:
//   the image and its header's keywords (see FitsHeader)
//
// Notes:
//   Throws PictureError (Czech) when the bytes are no FITS file, hold no
//   2-D image in any HDU, declare an image outside checkPictureSize's limits
//   (refused before the pixels are allocated), have a damaged compressed
//   image's header (see checkCompressedHeaders), or end before the data
//   does.
FitsImage readFits(const unsigned char* data, std::size_t size,
                   const std::function<void(const FitsHeader&)>& sizeKnown = {});

} // namespace image
