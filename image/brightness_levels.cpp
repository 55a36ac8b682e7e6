/*
 * Splits brightness values into a dark and a bright class by Otsu's method: the 0.1 % and 99.9 %
 * quantiles bound 256 equal bins, each value is counted and summed into its bin, and every split
 * between bins is scored by the spread between the class means, the best one kept.
 */
#include "brightness_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace image {

namespace {

constexpr int levels = 256;
constexpr double clipShare = 0.001;

} // namespace

double quantile(std::span<const double> sorted, double q)
{
    // Takes the value at index floor(q (n - 1)), without interpolation: for 1001 values and q =
    // 0.001 that is index 1.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<std::size_t>(at)];
}

std::optional<Classes> otsuClasses(std::span<const double> sorted)
{
    if (sorted.empty())
        return std::nullopt;
    const double low = quantile(sorted, clipShare), high = quantile(sorted, 1.0 - clipShare);
    // Equal ends would give bins of zero width.
    if (!(high > low))
        return std::nullopt;
    const double width = (high - low) / levels;
    std::array<double, levels> count{}, sum{};
    for (double v : sorted) {
        const double clipped = std::clamp(v, low, high);
        // A value at high itself would land in bin 256.
        const int level = std::min(levels - 1, static_cast<int>((clipped - low) / width));
        count[level] += 1.0;
        sum[level] += clipped;
    }
    const double total = static_cast<double>(sorted.size());
    double totalSum = 0.0;
    for (double s : sum)
        totalSum += s;

    std::optional<Classes> best;
    double bestSpread = -1.0, darkCount = 0.0, darkSum = 0.0;
    // A split with an empty side is skipped; strict > keeps the lowest of equal scores.
    for (int split = 0; split < levels - 1; ++split) {
        darkCount += count[split];
        darkSum += sum[split];
        const double brightCount = total - darkCount;
        if (darkCount == 0.0 || brightCount == 0.0)
            continue;
        const double darkMean = darkSum / darkCount, brightMean = (totalSum - darkSum) / brightCount;
        const double spread = darkCount * brightCount * (brightMean - darkMean) * (brightMean - darkMean);
        if (spread > bestSpread) {
            bestSpread = spread;
            // The threshold is the upper edge of bin split.
            best = Classes{low + (split + 1) * width, darkMean, brightMean, darkCount / total};
        }
    }
    return best;
}

} // namespace image
