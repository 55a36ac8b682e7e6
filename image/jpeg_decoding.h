#pragma once

// Decoding JPEG files with libjpeg-turbo, refusing every file that its
// decoder finds cut short. Qt's JPEG reader decodes such a file without a
// word, the missing rows grey: a file cut short, one cut short with its end
// marker added back, or one whose header declares far more rows than its
// data hold. A picture of the Sun with grey rows would be measured wrongly.

#include "cancellation.h"

#include <cstddef>
#include <functional>

namespace image {

// How the decoded pixels are laid out in each row.
//
//   Grey8   one byte a pixel, the level (a grey JPEG)
//   Rgb32   a 32-bit word a pixel, 0xFFRRGGBB in the machine's byte order
//           (Qt's RGB32): every colour JPEG, CMYK ones converted as Adobe
//           writes them (inverted), as Qt converts them
enum class JpegPixels { Grey8, Rgb32 };

// Where the decoded rows go: the first row, and the distance from one row
// to the next in bytes.
struct JpegRows {
    unsigned char* first = nullptr;
    std::ptrdiff_t bytesPerRow = 0;
};

// Whether the bytes begin as a JPEG file does (the start-of-image marker).
bool looksLikeJpeg(const unsigned char* data, std::size_t size);

// Decodes a JPEG file.
//
// Given:
//   data, size  the file's bytes
//   allocate    called once the header is read and its size accepted by
//               checkPictureSize: the width and height in pixels and the
//               layout; gives the rows to fill (first null: no memory)
//   cancel      looked at between bands of rows; may be null
//
// Returned:
//   nothing: the rows `allocate` gave hold the picture as stored (an EXIF
//   orientation is not applied)
//
// Notes:
//   Throws PictureError (Czech) when the bytes are no JPEG the decoder
//   takes, declare a picture that checkPictureSize refuses, end before the
//   data of every row and the end-of-image marker (the decoder's warnings
//   "Premature end of JPEG file" and "premature end of data segment"), or
//   when there is no memory for the rows; OpeningCancelled when cancelled.
//   The decoding stops at the first sign of a premature end, before the
//   remaining rows are made up.
void decodeJpeg(const unsigned char* data, std::size_t size,
                const std::function<JpegRows(int width, int height, JpegPixels pixels)>& allocate,
                const Cancellation* cancel = nullptr);

} // namespace image
