/*
 * Builds the test pictures and files. photo turns the synthetic generator's float raster into
 * 8-bit grey, rounding and clamping each sample, while drawing paints a scanned-sketch look with
 * QPainter. The file writers first let Qt write the pixels and then, as a second pass over the
 * finished file, add or change EXIF tags through Exiv2. fileSha256 hashes a file's bytes. Failures
 * in writing or reading surface as std::runtime_error.
 */
#include "sun_pictures.h"

#include "synthetic_sun.h"

#include <exiv2/exiv2.hpp>

#include <QCryptographicHash>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sun_pictures {

namespace {

constexpr double centreGrey = 235.0;
constexpr double skyGrey = 8.0;
constexpr double limbDarkening = 0.6;
// The spots' share of the disk's light.
constexpr double spotFactor = 0.3;

} // namespace

QImage photo(QSize size, const image::Disk& disk, double noise, unsigned seed)
{
    synthetic::Photo made;
    made.width = size.width();
    made.height = size.height();
    made.disk = disk;
    // The sky level is added under the disk, so the centre reaches 8 + 227 = 235 before noise.
    // With u1 = 0.6 the limb falls to about 8 + 227·0.4 ≈ 99.
    made.centre = centreGrey - skyGrey;
    made.sky = skyGrey;
    made.u1 = limbDarkening;
    // Two spots, at a third of the radius left of the centre and below it.
    made.patches = {{disk.cx - disk.radius / 3, disk.cy, disk.radius / 40, spotFactor},
                    {disk.cx + disk.radius / 5, disk.cy + disk.radius / 2.5, disk.radius / 60, spotFactor}};
    made.noise = noise;
    made.seed = seed;
    const image::Raster light = synthetic::photo(made);
    QImage picture(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = static_cast<uchar>(std::clamp(std::lround(light.at(x, y)), 0L, 255L));
    }
    return picture;
}

QImage drawing(QSize size, const image::Disk& disk, double lineWidth)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), lineWidth));
    // Picture coordinates put the centre of a pixel at whole numbers; the
    // painter puts it at half.
    const QPointF centre(disk.cx + 0.5, disk.cy + 0.5);
    painter.drawEllipse(centre, disk.radius, disk.radius);
    // The north mark is a short radial tick from 1.05 to 1.15 radii above the centre.
    painter.drawLine(centre + QPointF(0, -disk.radius * 1.05), centre + QPointF(0, -disk.radius * 1.15));
    painter.setBrush(QColor(90, 90, 90));
    // A filled spot of radius/50, right of and below the centre.
    painter.drawEllipse(centre + QPointF(disk.radius / 3, disk.radius / 4), disk.radius / 50, disk.radius / 50);
    return picture;
}

namespace {

void addExifTime(const QString& path, const char* dateTimeOriginal, const char* offset)
{
    // An empty date writes no EXIF at all, leaving the file without a time.
    if (*dateTimeOriginal == '\0')
        return;
    auto file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    file->readMetadata();
    Exiv2::ExifData exif = file->exifData();
    exif["Exif.Photo.DateTimeOriginal"] = std::string(dateTimeOriginal);
    if (*offset != '\0')
        exif["Exif.Photo.OffsetTimeOriginal"] = std::string(offset);
    file->setExifData(exif);
    // Rewrites the file's metadata in place. The pixel data written before is kept.
    file->writeMetadata();
}

} // namespace

void writeJpeg(const QString& path, const QImage& picture, const char* dateTimeOriginal, const char* offset,
               int quality, bool progressive)
{
    QImageWriter writer(path, "JPEG");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(picture))
        throw std::runtime_error("cannot write " + path.toStdString());
    addExifTime(path, dateTimeOriginal, offset);
}

void setExifOrientation(const QString& path, int orientation)
{
    auto file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    file->readMetadata();
    Exiv2::ExifData exif = file->exifData();
    // Orientation is stored as an unsigned 16-bit EXIF value, hence the cast.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    file->setExifData(exif);
    file->writeMetadata();
}

void writeTiff(const QString& path, const QImage& picture, const char* dateTimeOriginal, const char* offset)
{
    if (!picture.save(path, "TIFF"))
        throw std::runtime_error("cannot write " + path.toStdString());
    addExifTime(path, dateTimeOriginal, offset);
}

QString fileSha256(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the whole file through the device. An open failure and a read failure both
    // throw.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace sun_pictures
