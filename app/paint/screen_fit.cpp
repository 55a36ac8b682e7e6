#include "paint/screen_fit.h"

#include "command/command_error.h"

#include <optional>

namespace {

// The doubling stops once it has passed this resolution, at most 2^30, so
// that every resolution tried stays within 32 bits.
constexpr std::int32_t lastDoubledResolution = 1 << 29;

// The drawing's box at a resolution, or nothing when it does not fit.
std::optional<QRect> fittingBounds(const PaperLayout& layout, std::int32_t resolution, QSize area)
{
    QRect bounds;
    try {
        bounds = drawingBounds(layout(resolution), resolution);
    } catch (const CommandError&) {
        return std::nullopt;
    }
    if (bounds.width() > area.width() || bounds.height() > area.height())
        return std::nullopt;
    return bounds;
}

} // namespace

ScreenFit fitToScreen(const PaperLayout& layout, QSize area)
{
    const std::optional<QRect> smallest = fittingBounds(layout, smallestScreenResolution, area);
    if (!smallest)
        return {smallestScreenResolution, drawingBounds(layout(smallestScreenResolution), smallestScreenResolution)};

    // The fitting resolution `low` and one that does not fit, `high`: first
    // doubling, then halving the gap.
    ScreenFit fit{smallestScreenResolution, *smallest};
    std::int32_t high = 2 * smallestScreenResolution;
    while (const std::optional<QRect> bounds = fittingBounds(layout, high, area)) {
        fit = {high, *bounds};
        if (high > lastDoubledResolution)
            return fit;
        high *= 2;
    }
    while (high - fit.resolution > 1) {
        const std::int32_t middle = fit.resolution + (high - fit.resolution) / 2;
        if (const std::optional<QRect> bounds = fittingBounds(layout, middle, area))
            fit = {middle, *bounds};
        else
            high = middle;
    }
    return fit;
}
