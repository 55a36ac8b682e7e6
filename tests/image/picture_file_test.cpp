// Opening pictures as the window does: every kind of file in its own units,
// shown as it should be, and the files that are refused with the reason.

#include "fits_files.h"
#include "image/picture_file.h"
#include "picture_error.h"
#include "sun_pictures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

// Each test gets a fresh fixture, so `folder` is a new temporary directory per test and every file
// written through `file()` is removed with it.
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
    // Writes the 16-bit sample straight into the first scan line, so the corner holds exactly
    // 40000 rather than a value passed through QColor's conversion.
    reinterpret_cast<quint16*>(picture.scanLine(0))[0] = corner;
    return picture;
}

// Colour pictures are read as luminance, so a pure red corner gives 0.299 × red: 76.245 for 255,
// and 11960 for 40000. Only the 16-bit files are expected to need the brightness stretch.
TEST_F(PictureFileTest, EveryKindOfPictureIsReadInItsOwnUnits)
{
    QColor deepRed;
    // Setting the colour through QRgba64 keeps the red at its full 16-bit value of 40000; an 8-bit
    // QColor could not hold it.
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
        // Each row overwrites the same name with its own extension, so the reader sees the format
        // it was saved in.
        const QString path = file(QStringLiteral("picture.") + QString::fromLatin1(row.format));
        ASSERT_TRUE(row.picture.save(path, row.format));
        const OpenedPicture picture = openPicture(path);
        ASSERT_EQ(picture.raster.width(), 40);
        ASSERT_EQ(picture.raster.height(), 30);
        // The tolerance is relative to the expected value: ±0.4 for 200, and ±80 for 40000.
        EXPECT_NEAR(picture.raster.at(0, 0), row.corner, row.corner * 2e-3);
        // Pixel (5, 5) is in the black rest of the picture, so it must read back as exactly zero
        // in every format.
        EXPECT_EQ(picture.raster.at(5, 5), 0.0f);
        EXPECT_EQ(picture.needsStretch(), row.stretched);
        EXPECT_FALSE(picture.fits);
    }
}

TEST_F(PictureFileTest, AJpegIsDecodedInItsOwnColours)
{
    const struct {
        const char* name;
        QImage picture;
        // This is the format the decoded colour image is expected to have: grey JPEGs stay one
        // channel and colour ones become RGB32.
        QImage::Format shown;
        float corner;
    } rows[] = {
        {"grey", marked(QImage::Format_Grayscale8, QColor(200, 200, 200), Qt::black), QImage::Format_Grayscale8,
         200.0f},
        {"colour", marked(QImage::Format_RGB32, QColor(40, 220, 90), Qt::black), QImage::Format_RGB32,
         0.299f * 40 + 0.587f * 220 + 0.114f * 90},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A corner block of 16 pixels, whole through the compression.
        QImage picture = row.picture;
        // This widens the corner to a 16 × 16 block, so that sample (4, 4) lies well inside a
        // uniform area and is not blurred by the black around it.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                picture.setPixelColor(x, y, row.picture.pixelColor(0, 0));
        // Each row is written both baseline and progressive to the same path, so both decoding
        // paths must give the same size, format and values.
        for (const bool progressive : {false, true}) {
            const QString path = file(QStringLiteral("picture.jpg"));
            // The empty strings mean the file carries no camera time and no offset; the quality is
            // 95.
            sun_pictures::writeJpeg(path, picture, "", "", 95, progressive);
            const OpenedPicture opened = openPicture(path);
            EXPECT_EQ(opened.colours.format(), row.shown);
            EXPECT_EQ(opened.colours.size(), QSize(40, 30));
            EXPECT_NEAR(opened.raster.at(4, 4), row.corner, 4.0f);
            EXPECT_NEAR(opened.raster.at(30, 20), 0.0f, 4.0f);
        }
    }
}

// A camera turned on its side writes the picture as its sensor saw it and
// the turn as the EXIF orientation: shown upright, as viewers show it.
TEST_F(PictureFileTest, AJpegIsShownAsItsExifOrientationSays)
{
    QImage picture(40, 30, QImage::Format_Grayscale8);
    picture.fill(0);
    // The 8 × 8 white block marks the stored top-left corner. Its centre region, 3 pixels in from
    // the edges, is what each row looks for after the turn.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, qRgb(255, 255, 255)); // the top-left corner
    const struct {
        int orientation;
        QSize size;
        QPoint corner; // where the stored top-left corner is shown
    } rows[] = {
        {1, {40, 30}, {3, 3}},
        {3, {40, 30}, {36, 26}}, // turned by 180 degrees
        {6, {30, 40}, {26, 3}},  // turned by 90 degrees clockwise
        {8, {30, 40}, {3, 36}},  // counterclockwise
        {2, {40, 30}, {36, 3}},  // mirrored
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.orientation);
        const QString path = file(QStringLiteral("turned.jpg"));
        sun_pictures::writeJpeg(path, picture, "2015:03:06 10:30:00", "", 95);
        // The orientation tag is set after writing, on the same file that each row rewrites.
        sun_pictures::setExifOrientation(path, row.orientation);
        const OpenedPicture opened = openPicture(path);
        ASSERT_EQ(opened.colours.size(), row.size);
        EXPECT_GT(opened.raster.at(row.corner.x(), row.corner.y()), 200.0f);
        // The centre stays dark under every turn or mirror, so a bright centre would mean the
        // block landed in the wrong place.
        EXPECT_LT(opened.raster.at(row.size.width() / 2, row.size.height() / 2), 50.0f);
    }
}

TEST_F(PictureFileTest, AFitsPictureIsShownWithItsFirstRowAtTheBottom)
{
    const QString path = file(QStringLiteral("sun.fits"));
    // BITPIX −32 makes 20 × 10 float samples. Only the first FITS pixel holds 7.5; every other
    // pixel holds 1.0.
    fits_files::write(path.toStdString(), fits_files::image(-32, 20, 10),
                      [](long x, long y) { return x == 0 && y == 0 ? 7.5 : 1.0; });
    const OpenedPicture picture = openPicture(path);
    ASSERT_TRUE(picture.fits);
    // Float FITS data is expected to go through the brightness stretch, like the 16-bit files.
    EXPECT_TRUE(picture.needsStretch());
    // FITS pixel (1, 1) is shown at (0, NAXIS2 - 1).
    EXPECT_EQ(picture.raster.at(0, 9), 7.5f);
    // Raster (0, 0) shows FITS row 10, whose first pixel is 1.0. This confirms the rows are
    // flipped rather than the whole picture being filled with the corner value.
    EXPECT_EQ(picture.raster.at(0, 0), 1.0f);
}

TEST_F(PictureFileTest, ThePhotosTimeComesWithIt)
{
    const QString path = file(QStringLiteral("photo.jpg"));
    // The photo is written with a local time of 10:30 and an offset of +01:00.
    sun_pictures::writeJpeg(path, sun_pictures::photo({120, 100}, {60, 50, 40}), "2015:03:06 10:30:00", "+01:00");
    const OpenedPicture picture = openPicture(path);
    ASSERT_TRUE(picture.cameraTime);
    // The hour comes back as written, not shifted by the offset, and the offset is kept separately
    // as 60 minutes.
    EXPECT_EQ(picture.cameraTime->hour, 10);
    EXPECT_EQ(picture.cameraTime->offsetMinutes, 60);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString sha256Of(const QByteArray& bytes)
{
    // This gives the SHA-256 as lower-case hex text, the form compared with
    // `OpenedPicture::sha256`.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// For a tile-compressed FITS, a JPEG and a PNG, the picture's checksum must equal the hash of the
// file's bytes as stored on disk, whatever the decoding does with them.
TEST_F(PictureFileTest, TheChecksumIsOfTheBytesDecoded)
{
    const QString fits = file(QStringLiteral("sun.fits"));
    fits_files::write(fits.toStdString(), fits_files::image(16, 20, 10).tileCompressed(),
                      [](long, long) { return 5.0; });
    const QString jpeg = file(QStringLiteral("sun.jpg"));
    sun_pictures::writeJpeg(jpeg, sun_pictures::photo({120, 100}, {60, 50, 40}), "2015:03:06 10:30:00");
    const QString png = file(QStringLiteral("sun.png"));
    ASSERT_TRUE(sun_pictures::photo({120, 100}, {60, 50, 40}).save(png));
    for (const QString& path : {fits, jpeg, png}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(openPicture(path).sha256, sha256Of(bytesOf(path)));
    }
}

// The file is replaced under its name again and again while it opens, as
// `mv other.fits obs.fits` does: every picture opened carries the checksum
// of the very file it shows, never the other's (the checksum was once read
// from the name after the decoding).
TEST_F(PictureFileTest, APictureReplacedWhileItOpensKeepsItsOwnChecksum)
{
    const QString path = file(QStringLiteral("obs.fits"));
    const struct {
        const char* name;
        QString first, second;
    } rows[] = {
        {"two FITS pictures", file(QStringLiteral("one.fits")), file(QStringLiteral("two.fits"))},
        {"a FITS picture and a photo", file(QStringLiteral("one.fits")), file(QStringLiteral("two.jpg"))},
    };
    // The first file is a 64-pixel-wide compressed FITS. Every second file is wider, 80 pixels or
    // the photo, so a picture's width tells which file it was decoded from.
    fits_files::write(rows[0].first.toStdString(), fits_files::image(16, 64, 48).tileCompressed(),
                      [](long, long) { return 100.0; });
    fits_files::write(rows[0].second.toStdString(), fits_files::image(-32, 80, 60), [](long, long) { return 7.0; });
    sun_pictures::writeJpeg(rows[1].second, sun_pictures::photo({120, 100}, {60, 50, 40}), "");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString firstSha = sha256Of(bytesOf(row.first));
        const QString secondSha = sha256Of(bytesOf(row.second));
        const std::string staged = file(QStringLiteral("staged")).toStdString();
        std::filesystem::remove(path.toStdString());
        // `obs.fits` starts as a hard link to the row's first file, so it exists before the
        // replacing thread starts.
        std::filesystem::create_hard_link(row.first.toStdString(), path.toStdString());
        std::atomic<bool> done{false};
        std::thread replacing([&] {
            for (int k = 0; !done; ++k) {
                std::filesystem::remove(staged);
                // The thread alternates between the second file (even k) and the first (odd k). It
                // links the chosen file under a staged name and renames it over `obs.fits`, which
                // swaps the name from one file to the other in a single step.
                std::filesystem::create_hard_link((k % 2 ? row.first : row.second).toStdString(), staged);
                std::filesystem::rename(staged, path.toStdString());
            }
        });
        // These counts are printed, not checked, because how often each file is caught depends on
        // thread timing.
        int shown[2] = {};
        for (int k = 0; k < 40; ++k) {
            try {
                const OpenedPicture picture = openPicture(path);
                // The width identifies which file was decoded, and its checksum must match that
                // same file.
                const bool first = picture.raster.width() == 64;
                ++shown[first ? 0 : 1];
                EXPECT_EQ(picture.sha256, first ? firstSha : secondSha) << "opening " << k;
            } catch (const image::PictureError&) {
                // Between the removal and the rename there is no file.
            }
        }
        // `done` must be set before the join, or the replacing loop would never end.
        done = true;
        replacing.join();
        std::cout << row.name << ": " << shown[0] << " and " << shown[1] << " opened\n";
    }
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
    // This is the bitwise, reflected CRC-32 with polynomial 0xEDB88320, starting from all ones and
    // inverted at the end, one bit per inner step.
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
    // The length field counts only the data, while the CRC covers the type and the data but not
    // the length.
    return bigEndian(static_cast<quint32>(data.size())) + body + bigEndian(crc32(body));
}

// A PNG whose header declares width x height 8-bit grey pixels and which
// holds none of them.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The IDAT chunk is empty, so only the header's claim is left. For 20000 × 20000 that claim is
    // 400 million pixels, which the refusal row expects to exceed the 100-million limit named in
    // the message.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x00\x00\x00\x00", 5)) +
           chunk("IDAT", {}) + chunk("IEND", {});
}

// The JPEG's start-of-frame with its size replaced.
QByteArray withDeclaredSize(QByteArray jpeg, quint16 width, quint16 height)
{
    // This finds the first baseline start-of-frame marker. After the marker come a 2-byte length
    // and a 1-byte precision, so the height sits at offsets 5–6 and the width at 7–8, each
    // big-endian.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        throw std::runtime_error("no baseline start of frame");
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width);
    return jpeg;
}

// A file of `size` bytes, holding `head` and zeros (sparse: it takes no
// room on the disk).
QString sparse(const QString& path, const QByteArray& head, qint64 size)
{
    written(path, head);
    // `truncate` grows the file to `size` bytes of zeros after `head`, so a file hundreds of
    // megabytes long costs almost no disk space or writing time.
    if (truncate(QFile::encodeName(path).constData(), size) != 0)
        throw std::runtime_error("cannot grow " + path.toStdString());
    return path;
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
    // The axes are rewritten to 10 × 0, so the file holds no two-dimensional image for the reader
    // to show.
    fits_files::rewriteAxes(noImage.toStdString(), 10, 0);
    const QString fifo = file(QStringLiteral("fifo.jpg"));
    // The FIFO is created with mode 0600. If it were opened for reading with no writer, the open
    // would block, so this row also checks that the refusal comes without waiting for data.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::gray);
    const QString smallJpeg = file(QStringLiteral("small.jpg"));
    sun_pictures::writeJpeg(smallJpeg, small, "");
    // These are the bytes of a real 64 × 64 JPEG, used both for the false 10000 × 10000 header and
    // as the head of the 300 MB sparse file.
    const QByteArray smallBytes = bytesOf(smallJpeg);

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
        // Qt's reader opened both, the missing rows grey.
        {"a JPEG cut short, its end marker added back",
         written(file(QStringLiteral("cut-marked.jpg")), jpegBytes.left(jpegBytes.size() / 2) + "\xFF\xD9"),
         "zkrácený"},
        {"a JPEG whose header claims 10000 x 10000 over 64 x 64 of data",
         written(file(QStringLiteral("claims.jpg")), withDeclaredSize(smallBytes, 10000, 10000)), "zkrácený"},
        // Refused from their size and head, before the rest is read.
        {"a file of 1000 MB named .jpg", sparse(file(QStringLiteral("huge.jpg")), jpegBytes, 1'000'000'000),
         "nejvýše 816 MB"},
        {"300 MB behind a 64 x 64 JPEG's header", sparse(file(QStringLiteral("padded.jpg")), smallBytes, 300'000'000),
         "64 × 64"},
        {"300 MB of no known format", sparse(file(QStringLiteral("zeros.jpg")), "", 300'000'000), "nejde o obrázek"},
        {"a FIFO, which nothing writes", fifo, "obyčejným souborem"},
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
            // Each reason is matched as a fragment of the thrown message, so the wording around it
            // can change without breaking the test.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(row.reason))) << e.what();
            const QString message = pictureErrorText(row.path, QString::fromUtf8(e.what()));
            // The text shown to the user, built from the path and the reason, must always start
            // with the same prefix whatever the failure was.
            EXPECT_TRUE(message.startsWith(QStringLiteral("Snímek „"))) << message.toStdString();
        }
    }
    // A name that would clear a terminal's screen is shown escaped.
    EXPECT_EQ(pictureErrorText(file(QStringLiteral("a\x1b[2Jb.jpg")), QStringLiteral("důvod")),
              QStringLiteral("Snímek „a\\x1B[2Jb.jpg“ nelze otevřít: důvod."));
}

} // namespace
