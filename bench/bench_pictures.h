#pragma once

// The pictures the picture benchmarks open, written once per run into a
// temporary folder: a 4096 x 4096 floating-point FITS image and a 6000 x
// 4000 JPEG photo, each of a limb-darkened Sun, and a 6000 x 4000 JPEG photo
// of an active day with its spots.

#include <QString>

namespace bench {

// The files' paths; they are made at the first call and removed at exit.
QString fitsPicture();
QString jpegPicture();
QString spottedJpegPicture();

// The spotted photo's disk, its view (as its orientation and disk were
// made), and its decoded size: 6000 x 4000 pixels of 32-bit colour.
struct SpottedView {
    double cx, cy, radius, b0Deg, pDeg, northDeg;
    bool mirrored;
};
SpottedView spottedView();
inline constexpr double jpegDecodedBytes = 6000.0 * 4000.0 * 4.0;

// The FITS picture's decoded size: 4096 x 4096 floats.
inline constexpr double fitsDecodedBytes = 4096.0 * 4096.0 * 4.0;

} // namespace bench
