// Reading a picture's brightness where it lies in memory: 8-bit pixels read
// as their luminance give the disk finder exactly what a raster of floats
// made from them gives it, whatever the padding of their rows.

#include "disk_finder.h"
#include "picture_brightness.h"
#include "synthetic_sun.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace image;

namespace {

// A photo of a limb-darkened disk with noise, as 8-bit grey levels.
QImage greyPhoto(int width, int height)
{
    synthetic::Photo p;
    p.width = width;
    p.height = height;
    p.disk = {width * 0.52, height * 0.47, height * 0.36};
    p.noise = 4.0;
    const Raster r = synthetic::photo(p);
    QImage grey(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey.scanLine(y)[x] = static_cast<uchar>(std::clamp(std::lround(r.at(x, y)), 0L, 255L));
    return grey;
}

// The same photo in colour, as through an orange filter: each channel a
// different share of the grey level.
QImage colourPhoto(const QImage& grey)
{
    QImage colour(grey.size(), QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const int v = grey.constScanLine(y)[x];
            colour.setPixel(x, y, qRgb(v, v * 80 / 100, v * 45 / 100));
        }
    return colour;
}

// The brightness of an image's pixels where they lie, the image kept alive
// by the brightness.
PictureBrightness brightnessOf(const QImage& picture, PictureBrightness::Layout layout)
{
    const auto kept = std::make_shared<const QImage>(picture);
    return {layout, kept->width(), kept->height(), kept->constBits(), kept->bytesPerLine(), kept};
}

// The luminance of each pixel as floats, worked out here: a grey level as
// it is, a colour's by its Rec. 601 weights.
Raster floatsOf(const QImage& picture)
{
    Raster r{picture.width(), picture.height(), {}};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            r.samples.push_back(picture.format() == QImage::Format_Grayscale8
                                    ? static_cast<float>(qGray(c))
                                    : 0.299f * qRed(c) + 0.587f * qGreen(c) + 0.114f * qBlue(c));
        }
    return r;
}

// An image whose rows lie further apart than its pixels need, in a buffer
// of the test's own.
struct PaddedImage {
    std::shared_ptr<std::vector<uchar>> bytes;
    QImage image;
};
PaddedImage padded(const QImage& picture, int extraBytes)
{
    const qsizetype line = picture.bytesPerLine() + extraBytes;
    auto bytes = std::make_shared<std::vector<uchar>>(static_cast<std::size_t>(line * picture.height()), 0xab);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(bytes->data() + y * line, picture.constScanLine(y), static_cast<std::size_t>(picture.bytesPerLine()));
    return {bytes, QImage(bytes->data(), picture.width(), picture.height(), line, picture.format())};
}

TEST(PictureBrightnessTest, EightBitPixelsReadWhereTheyLieAreTheirLuminance)
{
    // An odd width: a grey image's rows are padded to four bytes.
    const QImage grey = greyPhoto(601, 400);
    const QImage colour = colourPhoto(grey);
    const PaddedImage paddedColour = padded(colour, 12);
    const struct {
        const char* name;
        QImage picture;
        PictureBrightness::Layout layout;
    } rows[] = {
        {"8-bit grey, rows padded by Qt", grey, PictureBrightness::Layout::Grey8},
        {"32-bit colour", colour, PictureBrightness::Layout::Rgb32},
        {"32-bit colour, rows padded by 12 bytes", paddedColour.image, PictureBrightness::Layout::Rgb32},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PictureBrightness brightness = brightnessOf(row.picture, row.layout);
        const Raster floats = floatsOf(row.picture);
        ASSERT_EQ(brightness.width(), floats.width);
        ASSERT_EQ(brightness.height(), floats.height);
        std::vector<float> scratch(static_cast<std::size_t>(floats.width));
        for (int y = 0; y < floats.height; y += 37) {
            const float* line = brightness.row(y, scratch.data());
            for (int x = 0; x < floats.width; ++x) {
                ASSERT_EQ(brightness.at(x, y), floats.at(x, y)) << "at " << x << ", " << y;
                ASSERT_EQ(line[x], floats.at(x, y)) << "row at " << x << ", " << y;
            }
        }
        const auto fromPixels = findDisk(brightness);
        const auto fromFloats = findDisk(floats);
        ASSERT_TRUE(fromPixels);
        ASSERT_TRUE(fromFloats);
        EXPECT_EQ(fromPixels->disk.cx, fromFloats->disk.cx);
        EXPECT_EQ(fromPixels->disk.cy, fromFloats->disk.cy);
        EXPECT_EQ(fromPixels->disk.radius, fromFloats->disk.radius);
        EXPECT_EQ(fromPixels->limbPoints, fromFloats->limbPoints);
    }
}

TEST(PictureBrightnessTest, ARasterWithoutItsSamplesIsAnEmptyPicture)
{
    const struct {
        const char* name;
        Raster raster;
    } rows[] = {
        {"fewer samples than its size", Raster{100, 100, std::vector<float>(100 * 99, 1.0f)}},
        {"no width", Raster{0, 100, {}}},
        {"a negative height", Raster{10, -10, std::vector<float>(100, 1.0f)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(PictureBrightness::viewOf(row.raster).empty());
        EXPECT_TRUE(PictureBrightness(row.raster).empty());
        EXPECT_FALSE(findDisk(row.raster));
    }
}

} // namespace
