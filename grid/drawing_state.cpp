#include "drawing_state.h"

#include "rounding.h"
#include "units.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace grid {

namespace {

// Print-scale lengths in millimetres.
constexpr long double marginMm = 8.0L;
constexpr long double tickMm = 0.7L;
constexpr long double labelOffsetMm = 1.2L;

} // namespace

Metrics metricsOf(const DrawingState& state)
{
    if (!state.printScale)
        return {30, 80, 3, 6};
    // The factor is kept as a 32-bit float; the products are formed from that
    // float in extended precision.
    const float pxPerMm = static_cast<float>(state.resolution / mmPerInch);
    const auto margin = static_cast<std::int32_t>(Round(marginMm * pxPerMm));
    return {margin, margin,
            static_cast<std::int32_t>(Round(tickMm * pxPerMm)),
            static_cast<std::int32_t>(Round(labelOffsetMm * pxPerMm))};
}

PenWidths printPenWidths(std::int32_t resolution, std::int32_t lineFactor)
{
    return {static_cast<int>(Round(resolution / 600.0L * lineFactor)),
            static_cast<int>(Round(resolution / 1125.0L * lineFactor))};
}

std::int64_t screenRadius(std::int32_t diameterMm)
{
    return std::int64_t{diameterMm} * 2;
}

std::int64_t printScaleRadius(std::int32_t diameterMm, std::int32_t resolution)
{
    return Round(diameterMm * 0.5L * resolution / mmPerInch);
}

bool fitsPixelRange(std::int64_t radius, const Metrics& m)
{
    // Every point lies within the disk's box, give or take a pixel of
    // rounding; labels, ticks, axis marks and the legend stand at most this
    // far beyond it.
    const std::int64_t reach = 3 * std::llabs(m.off) + 10 * std::llabs(m.tick) + 2;
    const std::int64_t low = std::min({0, m.left, m.top}) + std::min<std::int64_t>(0, 2 * radius) - reach;
    const std::int64_t high = std::max({0, m.left, m.top}) + std::max<std::int64_t>(0, 2 * radius) + reach;
    return low >= std::numeric_limits<std::int32_t>::min()
        && high <= std::numeric_limits<std::int32_t>::max();
}

} // namespace grid
