// Opening pictures as the window does: every kind of file in its own units,
// shown as it should be, and the files that are refused with the reason.

#include "fits_files.h"
#include "image/picture_file.h"
#include "picture_error.h"
#include "sun_pictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class PictureFileTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

// A picture whose top-left pixel is `corner` and whose other pixels are
// `rest`, in a format of the test's choice.
QImage marked(QImage::Format format, QColor corner, QColor rest)
{
    QImage picture(40, 30, format);
    picture.fill(rest);
    picture.setPixelColor(0, 0, corner);
    return picture;
}

// A 16-bit grey picture, black but for its top-left pixel.
QImage markedGrey16(quint16 corner)
{
    QImage picture(40, 30, QImage::Format_Grayscale16);
    picture.fill(0);
    reinterpret_cast<quint16*>(picture.scanLine(0))[0] = corner;
    return picture;
}

TEST_F(PictureFileTest, EveryKindOfPictureIsReadInItsOwnUnits)
{
    QColor deepRed;
    deepRed.setRgba64(QRgba64::fromRgba64(40000, 0, 0, 65535));
    const struct {
        const char* name;
        QImage picture;
        const char* format;
        float corner;     // the raster's top-left sample
        bool stretched;   // shown through the brightness stretch
    } rows[] = {
        {"8-bit grey PNG", marked(QImage::Format_Grayscale8, QColor(200, 200, 200), Qt::black), "png", 200.0f, false},
        {"8-bit colour PNG", marked(QImage::Format_RGB32, QColor(255, 0, 0), Qt::black), "png", 0.299f * 255, false},
        {"16-bit grey PNG", markedGrey16(40000), "png", 40000.0f, true},
        {"16-bit colour PNG", marked(QImage::Format_RGBX64, deepRed, Qt::black), "png", 0.299f * 40000, true},
        {"8-bit colour TIFF", marked(QImage::Format_RGB32, QColor(255, 0, 0), Qt::black), "tiff", 0.299f * 255,
         false},
        {"16-bit grey TIFF", markedGrey16(40000), "tiff", 40000.0f, true},
        {"16-bit colour TIFF", marked(QImage::Format_RGBX64, deepRed, Qt::black), "tiff", 0.299f * 40000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = file(QStringLiteral("picture.") + QString::fromLatin1(row.format));
        ASSERT_TRUE(row.picture.save(path, row.format));
        const OpenedPicture picture = openPicture(path);
        ASSERT_EQ(picture.raster.width(), 40);
        ASSERT_EQ(picture.raster.height(), 30);
        EXPECT_NEAR(picture.raster.at(0, 0), row.corner, row.corner * 2e-3);
        EXPECT_EQ(picture.raster.at(5, 5), 0.0f);
        EXPECT_EQ(picture.needsStretch(), row.stretched);
        EXPECT_FALSE(picture.fits);
    }
}

TEST_F(PictureFileTest, AFitsPictureIsShownWithItsFirstRowAtTheBottom)
{
    const QString path = file(QStringLiteral("sun.fits"));
    fits_files::write(path.toStdString(), fits_files::image(-32, 20, 10),
                      [](long x, long y) { return x == 0 && y == 0 ? 7.5 : 1.0; });
    const OpenedPicture picture = openPicture(path);
    ASSERT_TRUE(picture.fits);
    EXPECT_TRUE(picture.needsStretch());
    // FITS pixel (1, 1) is shown at (0, NAXIS2 - 1).
    EXPECT_EQ(picture.raster.at(0, 9), 7.5f);
    EXPECT_EQ(picture.raster.at(0, 0), 1.0f);
}

TEST_F(PictureFileTest, ThePhotosTimeComesWithIt)
{
    const QString path = file(QStringLiteral("photo.jpg"));
    sun_pictures::writeJpeg(path, sun_pictures::photo({120, 100}, {60, 50, 40}), "2015:03:06 10:30:00", "+01:00");
    const OpenedPicture picture = openPicture(path);
    ASSERT_TRUE(picture.cameraTime);
    EXPECT_EQ(picture.cameraTime->hour, 10);
    EXPECT_EQ(picture.cameraTime->offsetMinutes, 60);
}

QString written(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The CRC-32 of PNG chunks.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1u ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

QByteArray bigEndian(quint32 v)
{
    const char bytes[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                          static_cast<char>(v)};
    return QByteArray(bytes, 4);
}

QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    return bigEndian(static_cast<quint32>(data.size())) + body + bigEndian(crc32(body));
}

// A PNG whose header declares width x height 8-bit grey pixels and which
// holds none of them.
QByteArray pngHeader(quint32 width, quint32 height)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x00\x00\x00\x00", 5)) +
           chunk("IDAT", {}) + chunk("IEND", {});
}

TEST_F(PictureFileTest, FilesThatAreNoPictureOfTheSunAreRefusedWithTheReason)
{
    const QString jpeg = file(QStringLiteral("whole.jpg"));
    sun_pictures::writeJpeg(jpeg, sun_pictures::photo({200, 150}, {100, 75, 60}), "");
    QFile whole(jpeg);
    whole.open(QIODevice::ReadOnly);
    const QByteArray jpegBytes = whole.readAll();
    QImage onePixel(1, 1, QImage::Format_RGB32);
    onePixel.fill(Qt::white);
    onePixel.save(file(QStringLiteral("one.png")));
    const QString noImage = file(QStringLiteral("table.fits"));
    fits_files::write(noImage.toStdString(), fits_files::image(8, 10, 10), [](long, long) { return 0.0; });
    fits_files::rewriteAxes(noImage.toStdString(), 10, 0);

    const struct {
        const char* name;
        QString path;
        const char* reason;
    } rows[] = {
        {"text", written(file(QStringLiteral("notes.jpg")), "Just a note.\n"), "nejde o obrázek"},
        {"a JPEG cut short", written(file(QStringLiteral("cut.jpg")), jpegBytes.left(jpegBytes.size() / 2)),
         "zkrácený"},
        {"a JPEG whose end is cut off", written(file(QStringLiteral("cut-end.jpg")), jpegBytes.chopped(2)),
         "zkrácený"},
        {"a FITS file without a 2-D image", noImage, "dvourozměrný"},
        {"a header that declares 20000 x 20000 pixels", written(file(QStringLiteral("huge.png")),
                                                               pngHeader(20000, 20000)),
         "100 milionů pixelů"},
        {"1 x 1 pixel", file(QStringLiteral("one.png")), "nejméně"},
        {"no file", file(QStringLiteral("missing.png")), "neexistuje"},
        {"a folder", folder.path(), "neexistuje"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            openPicture(row.path);
            ADD_FAILURE() << "opened";
        } catch (const image::PictureError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(row.reason))) << e.what();
            const QString message = pictureErrorText(row.path, QString::fromUtf8(e.what()));
            EXPECT_TRUE(message.startsWith(QStringLiteral("Snímek „"))) << message.toStdString();
        }
    }
}

} // namespace
