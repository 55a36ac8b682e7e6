/*
 * Turns a picture's brightness into 8-bit grey. automaticStretch samples the pixels and takes
 * their 0.5th and 99.5th percentiles as the range. adjustedStretch scales that range about its
 * middle without sampling again. stretchedImage then maps each pixel linearly through it.
 */
#include "image/brightness_stretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The percentiles are taken from at most this many pixels, spread evenly
// over the picture: enough for a range good to a fraction of a grey level.
constexpr std::size_t percentileSamples = 1 << 20;
constexpr double lowPercentile = 0.005;
constexpr double highPercentile = 0.995;
constexpr double stepFactor = 1.5;

} // namespace

BrightnessStretch automaticStretch(const image::PictureBrightness& picture)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const std::size_t count = width * static_cast<std::size_t>(picture.height());
    // Every stride-th pixel in row order is read. For 4000 × 3000 pixels the stride is 12 000 000
    // / 2^20 = 11, which gives about 1.09 million samples.
    const std::size_t stride = std::max<std::size_t>(1, count / percentileSamples);
    std::vector<float> values;
    values.reserve(count / stride + 1);
    for (std::size_t i = 0; i < count; i += stride) {
        const float v = picture.at(static_cast<int>(i % width), static_cast<int>(i / width));
        // NaN and infinite values are left out of the percentiles. If none remain, the default 0
        // to 1 stretch is returned.
        if (std::isfinite(v))
            values.push_back(v);
    }
    if (values.empty())
        return {};
    const auto at = [&](double q) {
        // The index truncates: of 1001 samples the low percentile is element 5 and the high one
        // element 995. nth_element reorders values in place.
        const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(values.size() - 1));
        std::nth_element(values.begin(), values.begin() + k, values.end());
        return values[static_cast<std::size_t>(k)];
    };
    const float low = at(lowPercentile);
    const float high = at(highPercentile);
    if (high > low)
        return {low, high};
    // When the two percentiles coincide, a range one unit wide is centred on that value.
    return {low - 0.5f, low + 0.5f};
}

BrightnessStretch adjustedStretch(const BrightnessStretch& stretch, int steps)
{
    const double middle = (static_cast<double>(stretch.low) + stretch.high) / 2.0;
    // Each step multiplies the half-width by 1.5. Two steps widen 100 to 200 into 37.5 to 262.5,
    // and zero steps return the stretch unchanged.
    const double half = (static_cast<double>(stretch.high) - stretch.low) / 2.0 * std::pow(stepFactor, steps);
    return {static_cast<float>(middle - half), static_cast<float>(middle + half)};
}

QImage stretchedImage(const image::PictureBrightness& picture, const BrightnessStretch& stretch, int blankGrey)
{
    QImage shown(picture.width(), picture.height(), QImage::Format_Grayscale8);
    const auto blank = static_cast<uchar>(std::clamp(blankGrey, 0, 255));
    const float scale = 255.0f / std::max(stretch.high - stretch.low, 1e-30f);
    std::vector<float> scratch(
        picture.layout() == image::PictureBrightness::Layout::Float ? 0 : static_cast<std::size_t>(picture.width()));
    for (int y = 0; y < picture.height(); ++y) {
        const float* in = picture.row(y, scratch.data());
        uchar* line = shown.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const float v = in[x];
            if (std::isnan(v)) {
                line[x] = blank;
                continue;
            }
            // Adding 0.5 before truncation rounds: with low 100 and high 200, a value of 150 gives
            // 127.5 + 0.5 = 128.
            line[x] = static_cast<uchar>(std::clamp((v - stretch.low) * scale, 0.0f, 255.0f) + 0.5f);
        }
    }
    return shown;
}
