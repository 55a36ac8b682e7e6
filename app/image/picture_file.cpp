#include "image/picture_file.h"

#include "fits_reader.h"
#include "jpeg_structure.h"
#include "on_demand/photo_time_calls.h"
#include "picture_error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <memory>

namespace {

// A photo or scan file is read whole, for the image reader and libexiv2; a
// file larger than this is no picture the program can open (a 100-megapixel
// PNG or TIFF of 16-bit colour stays below it).
constexpr qint64 largestPhotoFile = 1LL << 30;

// What Qt's readers may allocate for one picture, in MiB: the largest
// picture at 8 bytes a pixel (16-bit colour), so that Qt's own smaller
// default does not refuse a picture that the program accepts.
constexpr int allocationLimitMiB = static_cast<int>(image::maxPicturePixels * 8 / (1 << 20)) + 1;

[[noreturn]] void refuse(const QString& reason) { throw image::PictureError(reason.toStdString()); }

bool isDeep(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// An 8-bit picture's brightness, read from its pixels where they lie; the
// brightness keeps a shallow copy of the image, sharing its pixels.
image::PictureBrightness brightnessOf8Bit(const QImage& picture)
{
    const auto kept = std::make_shared<const QImage>(picture);
    const auto layout = kept->format() == QImage::Format_Grayscale8 ? image::PictureBrightness::Layout::Grey8
                                                                    : image::PictureBrightness::Layout::Rgb32;
    return {layout, kept->width(), kept->height(), kept->constBits(), kept->bytesPerLine(), kept};
}

// 16-bit pictures in their own units, 0 to 65535; floating-point ones as
// they are.
image::Raster rasterOfDeep(const QImage& picture)
{
    image::Raster raster{picture.width(), picture.height(), {}};
    raster.samples.resize(static_cast<std::size_t>(picture.width()) * picture.height());
    float* out = raster.samples.data();
    if (picture.format() == QImage::Format_Grayscale16) {
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const quint16*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                *out++ = line[x];
        }
        return raster;
    }
    const bool floating = picture.format() >= QImage::Format_RGBX16FPx4;
    if (!floating) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGBX64);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgba64*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                *out++ = image::luminance(line[x].red(), line[x].green(), line[x].blue());
        }
        return raster;
    }
    const QImage rgb = picture.convertToFormat(QImage::Format_RGBX32FPx4);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const float*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            *out++ = image::luminance(line[4 * x], line[4 * x + 1], line[4 * x + 2]);
    }
    return raster;
}

OpenedPicture openFits(const QString& path)
{
    image::FitsImage fits = image::readFits(QFile::encodeName(path).toStdString());
    OpenedPicture picture;
    picture.path = path;
    picture.raster = image::PictureBrightness(std::move(fits.raster));
    picture.fits = std::move(fits.header);
    return picture;
}

OpenedPicture openPhoto(const QString& path, QFile& file)
{
    if (file.size() > largestPhotoFile)
        refuse(QStringLiteral("soubor je větší než %1 GiB").arg(largestPhotoFile >> 30));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        refuse(QStringLiteral("soubor nelze přečíst celý: %1").arg(file.errorString()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        refuse(QStringLiteral("nejde o obrázek ve formátu PNG, JPEG, TIFF ani FITS"));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    if (reader.format() == "jpeg" && !image::jpegIsComplete(data, size))
        refuse(QStringLiteral("soubor JPEG je zkrácený nebo poškozený"));
    if (const QSize declared = reader.size(); declared.isValid())
        image::checkPictureSize(declared.width(), declared.height());
    QImageReader::setAllocationLimit(allocationLimitMiB);
    QImage decoded;
    if (!reader.read(&decoded))
        refuse(QStringLiteral("obrázek nelze dekódovat (%1)").arg(reader.errorString()));
    image::checkPictureSize(decoded.width(), decoded.height());

    OpenedPicture picture;
    picture.path = path;
    picture.cameraTime = photoTimes::photoTime(data, size).time;
    if (isDeep(decoded.format())) {
        picture.raster = image::PictureBrightness(rasterOfDeep(decoded));
    } else if (decoded.format() == QImage::Format_Grayscale8) {
        // A grey picture stays grey: a quarter of the memory of colour.
        picture.colours = std::move(decoded);
        picture.raster = brightnessOf8Bit(picture.colours);
    } else {
        picture.colours = decoded.convertToFormat(QImage::Format_RGB32);
        picture.raster = brightnessOf8Bit(picture.colours);
    }
    return picture;
}

} // namespace

OpenedPicture openPicture(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        refuse(QStringLiteral("soubor neexistuje nebo není obyčejným souborem"));
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("soubor nelze číst: %1").arg(file.errorString()));
    const QByteArray start = file.peek(80);
    if (image::looksLikeFits(start.constData(), static_cast<std::size_t>(start.size())))
        return openFits(path);
    return openPhoto(path, file);
}

QString pictureErrorText(const QString& path, const QString& reason)
{
    return QStringLiteral("Snímek „%1“ nelze otevřít: %2.").arg(QFileInfo(path).fileName(), reason);
}
