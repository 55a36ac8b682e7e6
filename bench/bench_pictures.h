#pragma once

// The pictures the picture benchmarks open, written once per run into a
// temporary folder: a 4096 x 4096 floating-point FITS image and a 6000 x
// 4000 JPEG photo, each of a limb-darkened Sun.

#include <QString>

namespace bench {

// The files' paths; they are made at the first call and removed at exit.
QString fitsPicture();
QString jpegPicture();

// The FITS picture's decoded size: 4096 x 4096 floats.
inline constexpr double fitsDecodedBytes = 4096.0 * 4096.0 * 4.0;

} // namespace bench
