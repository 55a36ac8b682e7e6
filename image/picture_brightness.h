#pragma once

// A picture's brightness where it lies in memory: floats (a FITS image, a
// 16-bit or floating-point picture turned into a Raster), or the 8-bit
// pixels a photo was decoded into, read as their luminance sample by sample
// rather than copied into a raster of floats four times their size.

#include "raster.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace image {

// The luminance of a colour: Rec. 601 weights, as Qt's qGray has them.
inline float luminance(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

class PictureBrightness {
public:
    // How the samples lie in memory.
    enum class Layout {
        Float, // one float a sample, in the picture's units (see Raster)
        Grey8, // one byte a sample, 0 to 255
        Rgb32, // one 32-bit word 0xffRRGGBB a sample in the machine's byte
               // order (Qt's RGB32): the luminance 0.299 R + 0.587 G +
               // 0.114 B (Rec. 601), 0 to 255
    };

    // An empty picture: 0 x 0 samples.
    PictureBrightness() = default;
    // Owns the raster. One that holds fewer than width * height samples, or
    // has no positive size, makes an empty picture.
    explicit PictureBrightness(Raster raster);
    // A view of a raster, which must outlive it; empty as above.
    static PictureBrightness viewOf(const Raster& raster);
    // Samples that `owner` keeps in memory: `height` rows of `width`
    // samples, the first row at `first`, each row `bytesPerLine` bytes after
    // the one before. Empty unless width and height are positive.
    PictureBrightness(Layout layout, int width, int height, const void* first, std::ptrdiff_t bytesPerLine,
                      std::shared_ptr<const void> owner);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    Layout layout() const { return layout_; }

    // The sample at column x, row y (0 <= x < width, 0 <= y < height).
    float at(int x, int y) const
    {
        const std::byte* line = first_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_;
        switch (layout_) {
        case Layout::Float:
            return reinterpret_cast<const float*>(line)[x];
        case Layout::Grey8:
            return static_cast<float>(reinterpret_cast<const unsigned char*>(line)[x]);
        case Layout::Rgb32:
            return luminance(reinterpret_cast<const std::uint32_t*>(line)[x]);
        }
        return 0.0f;
    }

    // Row y (0 <= y < height) as `width` floats: the row itself where the
    // samples are floats, else the row converted into `scratch`, which must
    // hold `width` floats.
    const float* row(int y, float* scratch) const;

    // The luminance of a 0xffRRGGBB word, as at() gives it.
    static float luminance(std::uint32_t rgb)
    {
        return image::luminance(static_cast<float>((rgb >> 16) & 0xffu), static_cast<float>((rgb >> 8) & 0xffu),
                                static_cast<float>(rgb & 0xffu));
    }

private:
    Layout layout_ = Layout::Float;
    int width_ = 0;
    int height_ = 0;
    const std::byte* first_ = nullptr;
    std::ptrdiff_t bytesPerLine_ = 0;
    std::shared_ptr<const void> owner_;
};

} // namespace image
