/*
 * Builds brightness views over a Raster of floats or over rows of bytes held elsewhere, keeping
 * that memory alive through a shared owner; row() hands back a whole line as floats.
 */
#include "picture_brightness.h"

#include <utility>

namespace image {

namespace {

bool whole(const Raster& raster)
{
    // The product is taken in size_t so that large sizes do not overflow int.
    return raster.width > 0 && raster.height > 0 &&
           raster.samples.size() >= static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height);
}

} // namespace

PictureBrightness::PictureBrightness(Raster raster)
{
    if (!whole(raster))
        return;
    auto owned = std::make_shared<const Raster>(std::move(raster));
    *this = viewOf(*owned);
    owner_ = std::move(owned);
}

PictureBrightness PictureBrightness::viewOf(const Raster& raster)
{
    if (!whole(raster))
        return {};
    // Rows are packed: one float per sample, so each row starts width * 4 bytes after the one
    // before.
    return {Layout::Float, raster.width, raster.height, raster.samples.data(),
            static_cast<std::ptrdiff_t>(raster.width) * static_cast<std::ptrdiff_t>(sizeof(float)), nullptr};
}

PictureBrightness::PictureBrightness(Layout layout, int width, int height, const void* first,
                                     std::ptrdiff_t bytesPerLine, std::shared_ptr<const void> owner)
{
    // Otherwise the picture keeps its empty defaults.
    if (width <= 0 || height <= 0 || !first)
        return;
    layout_ = layout;
    width_ = width;
    height_ = height;
    first_ = static_cast<const std::byte*>(first);
    bytesPerLine_ = bytesPerLine;
    owner_ = std::move(owner);
}

const float* PictureBrightness::row(int y, float* scratch) const
{
    const std::byte* line = first_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_;
    switch (layout_) {
    case Layout::Float:
        // No copy is made here, and scratch is left untouched.
        return reinterpret_cast<const float*>(line);
    case Layout::Grey8: {
        const auto* grey = reinterpret_cast<const unsigned char*>(line);
        for (int x = 0; x < width_; ++x)
            scratch[x] = static_cast<float>(grey[x]);
        return scratch;
    }
    case Layout::Rgb32: {
        const auto* rgb = reinterpret_cast<const std::uint32_t*>(line);
        for (int x = 0; x < width_; ++x)
            scratch[x] = luminance(rgb[x]);
        return scratch;
    }
    }
    return scratch;
}

} // namespace image
