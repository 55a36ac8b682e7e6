#pragma once

// Whether a JPEG file is whole. Qt's JPEG reader decodes a file cut short
// without an error, filling the missing rows with grey; a picture of the Sun
// with its lower part grey would be measured wrongly, so a cut file is
// refused instead.

#include <cstddef>

namespace image {

// Whether the bytes hold a JPEG image that runs to its end-of-image marker:
// the segments from the start-of-image marker are walked by their lengths
// (so that a thumbnail's end marker inside the EXIF segment does not count),
// through every scan's entropy-coded data, to an end-of-image marker. False
// for bytes that are not JPEG, and for segments or data cut short.
bool jpegIsComplete(const unsigned char* data, std::size_t size);

} // namespace image
