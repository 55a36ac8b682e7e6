#include "spot_measurement.h"

#include "outline.h"
#include "spot_detector.h"
#include "surface_area.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace detect {

namespace {

// A penumbra is a ring wider than a pore's blurred edge by this many
// pixels. A round pore's edge comes out narrower than a straight edge's,
// by this many blur widths (on the tests' pictures its rings fall 0.18 to
// 0.6 short of a straight edge's, those of spots with a penumbra of 5 to 10
// pixels' radius 0.08 short to far beyond).
constexpr double penumbraMargin = 0.3;
constexpr double roundPoreEdge = -0.05;
// A penumbra's level when the ring is too narrow to show its own, and the
// lightest taken from the picture.
constexpr float typicalPenumbra = 0.8f;
constexpr float lightestPenumbra = 0.88f;
// Below this mu a penumbra's level is read only where its ring runs within
// 60 degrees of the limb's direction.
constexpr double foreshortened = 0.8;

// The x at which the standard normal distribution reaches `p` (0 < p < 1),
// by bisection: a few dozen steps per spot.
double inverseNormal(double p)
{
    double low = -10.0, high = 10.0;
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (low + high);
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

float median(std::vector<float>& values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Distances from each pixel of a width x height raster to the nearest pixel
// where isSource holds (given by its index), by two chamfer passes (1
// across a side, 1.4 across a corner); infinity where there is none. Pixels
// beyond the raster are sources.
std::vector<float> chamferDistances(int width, int height, const std::function<bool(std::size_t)>& isSource)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<float> d(count);
    for (std::size_t p = 0; p < count; ++p)
        d[p] = isSource(p) ? 0.0f : INFINITY;
    for (int pass = 0; pass < 2; ++pass) {
        const int s = pass == 0 ? -1 : 1;
        const int steps[4][2] = {{s, 0}, {0, s}, {s, s}, {-s, s}};
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t p = pass == 0 ? n : count - 1 - n;
            if (d[p] == 0.0f)
                continue;
            const int i = static_cast<int>(p % width), j = static_cast<int>(p / width);
            for (int k = 0; k < 4; ++k) {
                const int ni = i + steps[k][0], nj = j + steps[k][1];
                const bool beyond = ni < 0 || nj < 0 || ni >= width || nj >= height;
                const float there = beyond ? 0.0f : d[static_cast<std::size_t>(nj) * width + ni];
                d[p] = std::min(d[p], there + (k < 2 ? 1.0f : 1.4f));
            }
        }
    }
    return d;
}


// The quiet Sun around a spot, relative to the model: the median contrast
// in a ring about `centre` from `inner` to `outer` pixels, leaving out what
// is dark there (other spots); 1 where the ring holds too little.
float surroundings(const image::PictureBrightness& picture, const QuietSun& quiet, const image::PicturePoint& centre,
                   double inner, double outer)
{
    std::vector<float> ring;
    const int x0 = std::max(quiet.firstColumn(), static_cast<int>(std::floor(centre.x - outer)));
    const int x1 = std::min(quiet.lastColumn(), static_cast<int>(std::ceil(centre.x + outer)));
    const int y0 = std::max(quiet.firstRow(), static_cast<int>(std::floor(centre.y - outer)));
    const int y1 = std::min(quiet.lastRow(), static_cast<int>(std::ceil(centre.y + outer)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d2 = std::pow(x - centre.x, 2) + std::pow(y - centre.y, 2);
            if (d2 < inner * inner || d2 > outer * outer)
                continue;
            const float expected = quiet.expectedAt(x, y);
            const float c = expected > 0.0f ? picture.at(x, y) / expected : NAN;
            if (std::isfinite(c) && c > penumbraLevel)
                ring.push_back(c);
        }
    return ring.size() >= 8 ? median(ring) : 1.0f;
}

} // namespace

std::optional<DetectedSpot> measureSpot(const image::PictureBrightness& picture, const QuietSun& quiet,
                                        const RegionPatch& patch, std::size_t darkest, double blur,
                                        const measure::SunInPicture& sun)
{
    const auto pointOf = [&patch](std::size_t p) {
        return image::PicturePoint{static_cast<double>(patch.x0 + static_cast<int>(p % patch.width)),
                                   static_cast<double>(patch.y0 + static_cast<int>(p / patch.width))};
    };
    std::vector<std::size_t> pixels;
    for (std::size_t p = 0; p < patch.contrast.size(); ++p)
        if (patch.contrast[p] != std::numeric_limits<float>::infinity())
            pixels.push_back(p);
    // Its extent at the general levels, and the quiet Sun around that.
    double sx = 0.0, sy = 0.0;
    std::size_t atPenumbraLevel = 0;
    for (const std::size_t p : pixels)
        if (patch.contrast[p] <= penumbraLevel) {
            const image::PicturePoint at = pointOf(p);
            sx += at.x;
            sy += at.y;
            ++atPenumbraLevel;
        }
    if (atPenumbraLevel == 0)
        return std::nullopt;
    const double radius = std::sqrt(static_cast<double>(atPenumbraLevel) / M_PI);
    const float quietAround = surroundings(picture, quiet, {sx / atPenumbraLevel, sy / atPenumbraLevel}, radius + 3.0,
                                           2.0 * radius + 8.0);

    // The contrast against those surroundings.
    std::vector<float> against(pixels.size());
    std::vector<int> order(patch.contrast.size(), -1);
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        against[k] = patch.contrast[pixels[k]] / quietAround;
        order[pixels[k]] = static_cast<int>(k);
    }
    const float deepest = patch.contrast[darkest] / quietAround;
    DetectedSpot result;
    result.darkest = deepest;

    // A pore's edge, blurred by a Gaussian, rises from a third of the way
    // up its darkness to penumbraLevel over z(penumbraLevel) - z(third)
    // blur widths, where Phi(-z(level)) = (1 - level) / (1 - darkest); a
    // penumbra is a ring wider than that, its inner edge lying nearer the
    // umbra. The ring's width is its area over the outline's length (of an
    // ellipse foreshortened by mu).
    const float third = deepest + (1.0f - deepest) / 3.0f;
    std::size_t atThird = 0, atOutline = 0;
    for (const float c : against) {
        atThird += c <= third ? 1 : 0;
        atOutline += c <= penumbraLevel ? 1 : 0;
    }
    const double mu = std::max(0.1, cosineToObserver(sun.view, pointOf(darkest)));
    const double meanArea = 0.5 * static_cast<double>(atThird + atOutline);
    const double length = 2.0 * M_PI * std::sqrt(meanArea / (M_PI * mu)) * std::sqrt(0.5 * (1.0 + mu * mu));
    const double ring = length > 0.0 ? static_cast<double>(atOutline - atThird) / length : 0.0;
    const auto z = [deepest](double level) {
        return -inverseNormal(std::clamp((1.0 - level) / (1.0 - deepest), 1e-6, 1.0 - 1e-6));
    };
    const double poreEdge = z(penumbraLevel) - z(third);
    result.penumbra = ring > poreEdge * blur + penumbraMargin;

    // The outline halfway from the penumbra (or, for a pore, from its
    // darkest) to the surroundings; the umbra's halfway from the darkest to
    // the penumbra. The penumbra's level is read along the middle of its
    // ring (pixels as far from the outline as from the umbra's), where the
    // blur of a narrow ring's two edges, one darker and one lighter, mostly
    // cancels.
    float plateau = deepest;
    if (result.penumbra) {
        const auto isOutside = [&](std::size_t p) {
            return order[p] < 0 || against[static_cast<std::size_t>(order[p])] > penumbraLevel;
        };
        const auto isUmbra = [&](std::size_t p) {
            return order[p] >= 0 && against[static_cast<std::size_t>(order[p])] <= third;
        };
        const std::vector<float> fromOutside = chamferDistances(patch.width, patch.height, isOutside);
        const std::vector<float> fromUmbra = chamferDistances(patch.width, patch.height, isUmbra);
        // Foreshortened, the ring is narrow towards the disk's centre and
        // the limb: it is read where it runs that way, at its full width.
        const image::PicturePoint centre = pointOf(darkest);
        const double towardsLimbX = centre.x - sun.view.disk.cx, towardsLimbY = centre.y - sun.view.disk.cy;
        const double fromCentre = std::hypot(towardsLimbX, towardsLimbY);
        const bool alongTheLimb = mu < foreshortened && fromCentre > 0.0;
        std::vector<float> levels;
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const std::size_t p = pixels[k];
            if (isOutside(p) || isUmbra(p) || std::fabs(fromOutside[p] - fromUmbra[p]) > 1.0f)
                continue;
            const image::PicturePoint at = pointOf(p);
            const double dx = at.x - centre.x, dy = at.y - centre.y;
            if (alongTheLimb &&
                std::fabs(dx * towardsLimbX + dy * towardsLimbY) > 0.5 * std::hypot(dx, dy) * fromCentre)
                continue;
            levels.push_back(against[k]);
        }
        plateau = levels.size() >= 4 ? std::clamp(median(levels), third, lightestPenumbra) : typicalPenumbra;
    }
    const float outer = std::max(0.5f * (1.0f + plateau), std::min(deepest + 0.01f, 1.0f));
    const float umbraEdge = result.penumbra ? 0.5f * (deepest + plateau) : outer;

    // The spot: its pixels at or below the outline's level that are
    // connected to the darkest.
    const auto inSpot = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= patch.width || j >= patch.height)
            return false;
        const int k = order[static_cast<std::size_t>(j) * patch.width + i];
        return k >= 0 && against[static_cast<std::size_t>(k)] <= outer;
    };
    std::vector<unsigned char> reached(patch.contrast.size(), 0);
    std::vector<std::size_t> stack{darkest}, kept;
    reached[darkest] = 1;
    while (!stack.empty()) {
        const std::size_t p = stack.back();
        stack.pop_back();
        kept.push_back(p);
        const int i = static_cast<int>(p % patch.width), j = static_cast<int>(p / patch.width);
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                const std::size_t q = static_cast<std::size_t>(j + dj) * patch.width + (i + di);
                if ((di != 0 || dj != 0) && inSpot(i + di, j + dj) && !reached[q]) {
                    reached[q] = 1;
                    stack.push_back(q);
                }
            }
    }
    std::sort(kept.begin(), kept.end());

    double weight = 0.0, cx = 0.0, cy = 0.0;
    for (const std::size_t p : kept) {
        const float c = against[static_cast<std::size_t>(order[p])];
        const image::PicturePoint at = pointOf(p);
        const double area = pixelAreaMsh(sun.view, at);
        result.areaMsh += area;
        if (c <= umbraEdge) {
            result.umbraMsh += area;
            const double w = std::max(1e-6, 1.0 - static_cast<double>(c));
            weight += w;
            cx += w * at.x;
            cy += w * at.y;
        }
    }
    result.centre = {cx / weight, cy / weight};
    const std::optional<measure::SpotPosition> position = measure::spotPosition(sun, result.centre);
    if (!position)
        return std::nullopt;
    result.position = *position;
    result.outline = outlineOf(inSpot, static_cast<int>(kept.front() % patch.width),
                               static_cast<int>(kept.front() / patch.width), patch.x0, patch.y0);
    result.eastmostDeg = 180.0;
    result.westmostDeg = -180.0;
    for (const image::PicturePoint& corner : result.outline)
        if (const std::optional<image::Heliographic> h = image::heliographicAt(sun.view, corner)) {
            result.eastmostDeg = std::min(result.eastmostDeg, h->lonDeg);
            result.westmostDeg = std::max(result.westmostDeg, h->lonDeg);
        }
    if (result.eastmostDeg > result.westmostDeg)
        result.eastmostDeg = result.westmostDeg = result.position.cmdDeg;
    return result;
}


} // namespace detect
