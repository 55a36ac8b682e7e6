#include "reduced_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace image {

namespace {

// How many of a block's rows are read at least.
constexpr int rowsPerBlock = 2;

// Adds a row's finite samples to the column sums and counts. Written for
// the compiler's vector instructions: a sample is finite when its exponent
// bits are not all ones, and a mask of that keeps it or makes it 0.
void addRow(const float* __restrict row, float* __restrict sums, std::int32_t* __restrict counts, std::size_t width)
{
    for (std::size_t x = 0; x < width; ++x) {
        std::uint32_t bits;
        std::memcpy(&bits, row + x, sizeof bits);
        const std::uint32_t finite = (bits & 0x7f800000u) != 0x7f800000u ? 0xffffffffu : 0u;
        const std::uint32_t kept = bits & finite;
        float value;
        std::memcpy(&value, &kept, sizeof value);
        sums[x] += value;
        counts[x] -= static_cast<std::int32_t>(finite);
    }
}

} // namespace

ReducedPicture reducePicture(const PictureBrightness& picture, int maxSide)
{
    // In 64 bits: a side near the largest int must not overflow.
    const std::int64_t width = picture.width(), height = picture.height();
    const std::int64_t factor = std::max<std::int64_t>(1, (std::max(width, height) + maxSide - 1) / maxSide);
    const std::int64_t step = std::max<std::int64_t>(1, factor / rowsPerBlock);
    const std::int64_t rowsRead = (factor + step - 1) / step;

    ReducedPicture reduced;
    reduced.factor = static_cast<int>(factor);
    reduced.rowCentre = 0.5 * static_cast<double>(step * (rowsRead - 1));
    Raster& out = reduced.raster;
    out.width = static_cast<int>((width + factor - 1) / factor);
    out.height = static_cast<int>((height + factor - 1) / factor);
    out.samples.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0.0f);

    // Whole rows are added up column by column before the columns of each
    // block are summed.
    float darkest = std::numeric_limits<float>::infinity(), brightest = -darkest;
    const auto columns = static_cast<std::size_t>(width);
    std::vector<float> sums(columns);
    std::vector<std::int32_t> counts(columns);
    // A row of 8-bit pixels is read into this as floats first.
    std::vector<float> scratch(picture.layout() == PictureBrightness::Layout::Float ? 0 : columns);
    for (std::int64_t by = 0; by < out.height; ++by) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        std::fill(counts.begin(), counts.end(), 0);
        const std::int64_t yEnd = std::min(height, (by + 1) * factor);
        for (std::int64_t y = by * factor; y < yEnd; y += step)
            addRow(picture.row(static_cast<int>(y), scratch.data()), sums.data(), counts.data(), columns);
        for (std::int64_t bx = 0; bx < out.width; ++bx) {
            const auto xBegin = static_cast<std::size_t>(bx * factor);
            const std::size_t xEnd = std::min(columns, xBegin + static_cast<std::size_t>(factor));
            double sum = 0.0;
            std::int64_t count = 0;
            for (std::size_t x = xBegin; x < xEnd; ++x) {
                sum += sums[x];
                count += counts[x];
            }
            const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
            float& at = out.samples[static_cast<std::size_t>(by * out.width + bx)];
            if (count > 0 && std::isfinite(mean) && std::fabs(mean) <= std::numeric_limits<float>::max()) {
                at = static_cast<float>(mean);
                darkest = std::min(darkest, at);
                brightest = std::max(brightest, at);
            } else {
                at = std::numeric_limits<float>::quiet_NaN();
                ++reduced.blanks;
            }
        }
    }
    if (reduced.blanks < out.samples.size()) {
        reduced.darkest = darkest;
        reduced.brightest = brightest;
    }
    return reduced;
}

} // namespace image
