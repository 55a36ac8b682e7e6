#pragma once

// A look at a FITS file's headers before cfitsio reads them. cfitsio 4.2
// trusts the keywords of a tile-compressed image: a Rice BLOCKSIZE of 0
// makes it divide by zero (SIGFPE) as soon as it moves to the HDU, and a
// tile declared huge makes it allocate the tile. Such headers are refused
// here, by reading the header cards directly, before cfitsio sees them.
//
// Remove the check for a cfitsio that validates these keywords itself.

#include <cstddef>

namespace image {

// Whether bytes are a FITS file's.
//
// Given:
//   data, size  the file's bytes
//
// Returned (function value):
//   true when they begin as a FITS file does ("SIMPLE  =" in the first
//   card)
bool looksLikeFits(const unsigned char* data, std::size_t size);

// The headers cfitsio would trust, checked before it reads them.
//
// Given:
//   data, size  a FITS file's bytes
//
// Notes:
// 1) Throws PictureError (Czech) when a table's header declares more than
//    999 fields (cfitsio allocates each one), or when a compressed image's
//    header declares a zero or negative axis or tile length, tiles larger
//    than the largest picture, a compression parameter that cfitsio would
//    divide by, or an unknown compression.
// 2) Headers it cannot walk (a file that is no FITS, or is cut short) are
//    left to cfitsio, in the helper process, to refuse.
void checkCompressedHeaders(const unsigned char* data, std::size_t size);

} // namespace image
