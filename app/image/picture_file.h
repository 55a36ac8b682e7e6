#pragma once

#include "cancellation.h"
#include "exif_time.h"
#include "fits_header.h"
#include "picture_brightness.h"

#include <QImage>
#include <QString>

#include <optional>

// A picture of the Sun as the program opens it: JPEG through libjpeg-turbo,
// PNG and TIFF through Qt's image readers (8 or 16 bits per channel, grey or
// colour, and floating-point TIFF), FITS through cfitsio in the FITS helper
// process.
struct OpenedPicture {
    QString path;
    // The SHA-256 of the file's bytes, 64 lower-case hexadecimal digits:
    // of the very bytes that were decoded, read once, so that it names this
    // picture even when the file was replaced while it opened.
    QString sha256;
    // The brightness that the disk finder reads: the luminance of a photo
    // (0 to 255, or 0 to 65535 for 16 bits), the physical values of a FITS
    // image shown with its first row at the bottom. An 8-bit picture's is
    // read from `colours` itself; the others' is a raster of floats.
    image::PictureBrightness raster;
    // How an 8-bit picture is shown, in its own colours (RGB32, or 8-bit
    // grey for a grey picture), in the picture's coordinates; null for a
    // 16-bit, floating-point or FITS picture, which is shown from the raster
    // through a brightness stretch.
    QImage colours;
    std::optional<image::FitsHeader> fits;
    std::optional<image::CameraTime> cameraTime;

    bool needsStretch() const { return colours.isNull(); }
};

// Opens the file, reading it once (image::PictureBytes): its size and head
// are checked before the rest is read, and the bytes read are the bytes
// decoded and checksummed. An EXIF orientation is applied, so that the
// picture is shown upright as image viewers show it.
//
// Throws image::PictureError with the reason (in Czech) when the file cannot
// be read, is not a regular file, is larger than image::maxPictureFileBytes
// or than its header's picture can take, is no picture of a known format, is
// a JPEG cut short, holds no 2-D image (FITS), or is larger or smaller than
// image::checkPictureSize allows (checked from the header, before the pixels
// are decoded); also when the FITS helper is missing, fails or misses its
// deadline (see fits_helper::decodeFits). Throws image::OpeningCancelled
// when `cancel` is cancelled meanwhile. Safe to call from any thread.
OpenedPicture openPicture(const QString& path, const image::Cancellation* cancel = nullptr);

// The message for a picture that cannot be opened: "Snímek „name“ nelze
// otevřít: reason.", the name as image::printableText writes it.
QString pictureErrorText(const QString& path, const QString& reason);
