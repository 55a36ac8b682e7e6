/*
 * Passes a float raster through Qt's JPEG writer and reader. Samples are rounded and clamped to
 * 0..255 in an 8-bit grey image, saved in memory at the given quality, decoded, and copied back as
 * whole grey levels. A failed write or read throws runtime_error.
 */
#include "jpeg_compression.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synthetic {

image::Raster jpegCompressed(const image::Raster& picture, int quality)
{
    QImage grey(picture.width, picture.height, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height; ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < picture.width; ++x)
            line[x] = static_cast<uchar>(std::clamp(std::lround(picture.at(x, y)), 0L, 255L));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!grey.save(&buffer, "JPG", quality))
        throw std::runtime_error("Qt could not write a JPEG");
    QImage decoded;
    if (!decoded.loadFromData(bytes, "JPG"))
        throw std::runtime_error("Qt could not read its JPEG back");
    // Converting ensures one byte a pixel, which the copy below reads from each scan line.
    decoded = decoded.convertToFormat(QImage::Format_Grayscale8);

    // Sized like the input's samples and filled row by row at y * width + x.
    image::Raster out{picture.width, picture.height, std::vector<float>(picture.samples.size())};
    for (int y = 0; y < picture.height; ++y) {
        const uchar* line = decoded.constScanLine(y);
        for (int x = 0; x < picture.width; ++x)
            out.samples[static_cast<std::size_t>(y) * picture.width + x] = line[x];
    }
    return out;
}

} // namespace synthetic
