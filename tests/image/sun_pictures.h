#pragma once

// Pictures of the Sun made for the tests, with known truth: a photo's
// limb-darkened disk on a dark sky, a pencil circle scanned from paper, and
// photo files with the EXIF times cameras write.

#include "picture_view.h"

#include <QImage>
#include <QString>

namespace sun_pictures {

// A photo of the Sun through a white-light filter, made by synthetic::photo:
// a limb-darkened disk (brightness 1 - 0.6 (1 - mu) of the centre's) on a
// dark sky, the limb's pixels covered in proportion, with Gaussian noise of
// `noise` grey levels and two dark spots. 8-bit grey.
QImage photo(QSize size, const image::Disk& disk, double noise = 2.0, unsigned seed = 1);

// A scan of a pencil drawing: a grey circle `lineWidth` pixels wide on
// white paper, with a north mark outside it at position angle 0 (up) and a
// few spots drawn inside.
QImage drawing(QSize size, const image::Disk& disk, double lineWidth = 3.0);

// Writes a JPEG of `picture` at `quality` with EXIF DateTimeOriginal (as
// "YYYY:MM:DD HH:MM:SS") and, when not empty, OffsetTimeOriginal ("+01:00"),
// baseline or progressive. Fails the calling test through an exception when
// it cannot.
void writeJpeg(const QString& path, const QImage& picture, const char* dateTimeOriginal, const char* offset = "",
               int quality = 90, bool progressive = false);

// Sets the EXIF orientation (1 to 8) of a picture file.
void setExifOrientation(const QString& path, int orientation);

// The same as a TIFF.
void writeTiff(const QString& path, const QImage& picture, const char* dateTimeOriginal, const char* offset = "");

// The SHA-256 of a file's bytes, 64 lower-case hexadecimal digits: the name a
// picture's measurement is kept under. Throws std::runtime_error when the
// file cannot be read.
QString fileSha256(const QString& path);

} // namespace sun_pictures
