#pragma once

#include <stdexcept>
#include <string>

namespace image {

// A file that cannot be read as a picture of the Sun. what() is the reason in
// Czech (UTF-8), for the user, without the file's name: the caller names the
// file.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The opening of a picture stopped because the user cancelled it: nothing to
// report.
class OpeningCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "otevírání snímku bylo zrušeno"; }
};

// The largest picture the program opens: 100 million pixels (a 10,000 x
// 10,000 picture; a 6000 x 4000 photo has 24 million). Its brightness raster
// alone then takes 400 MB. A header that declares more is refused before
// anything is allocated for it.
inline constexpr long long maxPicturePixels = 100'000'000;
// The smallest: a disk narrower than this cannot be found or measured.
inline constexpr int minPictureSide = 8;

// The largest file the program reads as a picture: the largest picture's
// samples at 8 bytes a pixel (a FITS image of doubles, 16-bit colour with
// alpha), and 16 MiB beside them for headers, metadata and tables. A larger
// file is refused from its size, before any of it is read.
inline constexpr long long maxPictureFileBytes = maxPicturePixels * 8 + (16LL << 20);

// Refuses a picture of these dimensions when it is too large or too small,
// with the limit in the reason.
void checkPictureSize(long long width, long long height);

} // namespace image
