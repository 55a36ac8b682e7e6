#include "image/picture_file.h"

#include "fits_decoding.h"
#include "fits_header_check.h"
#include "jpeg_decoding.h"
#include "on_demand/photo_time_calls.h"
#include "picture_bytes.h"
#include "picture_error.h"
#include "printable_text.h"
#include "sha256.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

namespace {

// What Qt's readers may allocate for one picture, in MiB: the largest
// picture at 8 bytes a pixel (16-bit colour), so that Qt's own smaller
// default does not refuse a picture that the program accepts.
constexpr int allocationLimitMiB = static_cast<int>(image::maxPicturePixels * 8 / (1 << 20)) + 1;

// The most bytes a pixel takes in any file the readers take (four 32-bit
// floats of a floating-point TIFF); with 16 MiB for headers and metadata,
// the largest file a picture of a given size can come in.
constexpr long long largestBytesPerPixel = 16;
constexpr long long metadataBytes = 16LL << 20;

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

QByteArray rawBytes(const unsigned char* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Refuses a file from its first bytes and its size, before the rest is
// read: no picture of a known format, a picture too large or too small, or
// more bytes than its header's picture can take.
void checkHead(const unsigned char* head, std::size_t headSize, std::uint64_t fileSize)
{
    if (image::looksLikeFits(head, headSize))
        return; // the FITS helper checks the header's image
    QByteArray bytes = rawBytes(head, headSize);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        refuse(QStringLiteral("nejde o obrázek ve formátu PNG, JPEG, TIFF ani FITS"));
    // The size, where the head holds the header (a TIFF's may lie at its
    // end).
    const QSize declared = reader.size();
    if (!declared.isValid())
        return;
    image::checkPictureSize(declared.width(), declared.height());
    const long long largest = static_cast<long long>(declared.width()) * declared.height() * largestBytesPerPixel +
                              metadataBytes;
    if (fileSize > static_cast<std::uint64_t>(largest))
        refuse(QStringLiteral("soubor má %1 MB, víc, než kolik může zabrat snímek o %2 × %3 pixelech")
                   .arg((fileSize + 999'999) / 1'000'000)
                   .arg(declared.width())
                   .arg(declared.height()));
}

// Turns a picture as an EXIF orientation says, as Qt's readers do.
QImage transformed(QImage picture, QImageIOHandler::Transformations how)
{
    if (how == QImageIOHandler::TransformationNone)
        return picture;
    if (how == QImageIOHandler::TransformationRotate270)
        return picture.transformed(QTransform().rotate(270));
    picture = std::move(picture).mirrored(how & QImageIOHandler::TransformationMirror,
                                          how & QImageIOHandler::TransformationFlip);
    if (how & QImageIOHandler::TransformationRotate90)
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

// A JPEG decoded by libjpeg-turbo, which refuses one cut short, turned as
// its EXIF orientation says (read by Qt's reader from the header alone).
QImage decodedJpeg(const image::PictureBytes& bytes, const image::Cancellation* cancel)
{
    QImage decoded;
    image::decodeJpeg(
        bytes.data(), bytes.size(),
        [&](int width, int height, image::JpegPixels pixels) {
            decoded = QImage(width, height,
                             pixels == image::JpegPixels::Grey8 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
            return image::JpegRows{decoded.isNull() ? nullptr : decoded.bits(), decoded.bytesPerLine()};
        },
        cancel);
    QByteArray raw = rawBytes(bytes.data(), bytes.size());
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    return transformed(std::move(decoded), QImageReader(&buffer).transformation());
}

// A PNG or TIFF decoded by Qt's reader, turned as its orientation says.
QImage decodedByQt(const image::PictureBytes& bytes)
{
    QByteArray raw = rawBytes(bytes.data(), bytes.size());
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        refuse(QStringLiteral("nejde o obrázek ve formátu PNG, JPEG, TIFF ani FITS"));
    if (const QSize declared = reader.size(); declared.isValid())
        image::checkPictureSize(declared.width(), declared.height());
    QImageReader::setAllocationLimit(allocationLimitMiB);
    QImage decoded;
    if (!reader.read(&decoded))
        refuse(QStringLiteral("obrázek nelze dekódovat (%1)").arg(reader.errorString()));
    return decoded;
}

// The SHA-256 of the bytes, in parts with a look at the cancellation and at
// `stop` between them (a large FITS file takes seconds); empty when
// stopped.
QString sha256Of(const image::PictureBytes& bytes, const image::Cancellation* cancel, const std::atomic<bool>& stop)
{
    constexpr std::size_t part = 16 << 20;
    image::Sha256 hash;
    for (std::size_t at = 0; at < bytes.size(); at += part) {
        if (cancel)
            cancel->check();
        if (stop)
            return {};
        const std::size_t length = std::min(part, bytes.size() - at);
        hash.add(bytes.data() + at, length);
    }
    return QString::fromStdString(hash.hex());
}

void openFits(OpenedPicture& picture, const image::PictureBytes& bytes, const image::Cancellation* cancel)
{
    image::FitsImage fits = fits_helper::decodeFits(bytes.descriptor(), cancel);
    picture.raster = image::PictureBrightness(std::move(fits.raster));
    picture.fits = std::move(fits.header);
}

void openPhoto(OpenedPicture& picture, const image::PictureBytes& bytes, const image::Cancellation* cancel)
{
    QImage decoded = image::looksLikeJpeg(bytes.data(), bytes.size()) ? decodedJpeg(bytes, cancel)
                                                                       : decodedByQt(bytes);
    image::checkPictureSize(decoded.width(), decoded.height());
    if (cancel)
        cancel->check();
    picture.cameraTime = photoTimes::photoTime(bytes.data(), bytes.size()).time;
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
}

} // namespace

OpenedPicture openPicture(const QString& path, const image::Cancellation* cancel)
{
    const image::PictureBytes bytes =
        image::PictureBytes::read(QFile::encodeName(path).toStdString(), checkHead, cancel);
    OpenedPicture picture;
    picture.path = path;
    // The checksum is taken on a thread of its own while the picture is
    // decoded: for a large file it takes about as long.
    std::atomic<bool> stopHashing{false};
    std::future<QString> hashing =
        std::async(std::launch::async, [&] { return sha256Of(bytes, cancel, stopHashing); });
    try {
        if (image::looksLikeFits(bytes.data(), bytes.size()))
            openFits(picture, bytes, cancel);
        else
            openPhoto(picture, bytes, cancel);
    } catch (...) {
        stopHashing = true;
        hashing.wait();
        throw;
    }
    picture.sha256 = hashing.get();
    return picture;
}

QString pictureErrorText(const QString& path, const QString& reason)
{
    const QString name =
        QString::fromStdString(image::printableText(QFile::encodeName(QFileInfo(path).fileName()).toStdString()));
    return QStringLiteral("Snímek „%1“ nelze otevřít: %2.").arg(name, reason);
}
