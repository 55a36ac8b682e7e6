#pragma once

// When a photo was taken, as its camera wrote it into the EXIF data:
// DateTimeOriginal, with OffsetTimeOriginal (the camera's offset from UTC)
// where the camera wrote one, read with libexiv2.

#include <cstddef>
#include <optional>

namespace image {

// The camera's clock reading, as written: a local time of the camera's zone
// unless `offsetMinutes` says how far it was ahead of UTC.
struct CameraTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::optional<int> offsetMinutes; // -14:00 to +14:00, in minutes
};

// The camera's time of a photo.
//
// Given:
//   data, size  a picture file's bytes (JPEG, TIFF, PNG or any format
//               libexiv2 reads)
//
// Returned (function value):
//   EXIF's DateTimeOriginal with OffsetTimeOriginal where it is given;
//   nothing when the file has no EXIF data, no DateTimeOriginal, or one
//   that is blank or not of the form "YYYY:MM:DD HH:MM:SS" with fields in
//   range
//
// Notes:
//   A malformed offset is left out. Never throws: damaged data is treated
//   as no data.
std::optional<CameraTime> exifTime(const unsigned char* data, std::size_t size);

} // namespace image
