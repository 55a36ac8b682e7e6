/*
 * Generates synthetic Sun rasters with known parameters. photo samples the modelled brightness
 * once per pixel, or 8×8 times within 1.5 pixels of the limb so that edge pixels get their partial
 * cover, then blurs and then adds noise. drawing builds a per-pixel ink coverage from the circle,
 * the strokes and the spots, keeping the maximum where they overlap, and maps coverage linearly
 * from paper to ink before adding noise. The noise is seeded, so the same parameters give the same
 * samples. cross and letter only produce stroke lists for a Drawing.
 */
#include "synthetic_sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synthetic {

namespace {

// Gaussian noise from a generator of its own (splitmix64 and the
// Box-Muller transform), the same with every standard library.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}

    double next(double sigma)
    {
        // Taking the top 53 bits and dividing by 2^53 gives a uniform value. The +0.5 keeps u1
        // strictly above 0, so the log stays finite. Each call uses two draws and returns only the
        // cosine half of the Box-Muller pair.
        const double u1 = (static_cast<double>(bits() >> 11) + 0.5) / 9007199254740992.0;
        const double u2 = static_cast<double>(bits() >> 11) / 9007199254740992.0;
        return sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    std::uint64_t bits()
    {
        state_ += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

double patchFactor(const std::vector<Patch>& patches, double x, double y)
{
    double f = 1.0;
    for (const Patch& p : patches) {
        const double d = std::hypot(x - p.x, y - p.y);
        if (d >= p.radius)
            continue;
        // fade runs from 0 at the patch edge to 1 at 80% of the radius inward. For factor 0.3 at d
        // = 0.9·radius, fade is 0.5 and the light is scaled by 0.65. Overlapping patches multiply.
        const double fade = std::clamp((p.radius - d) / (0.2 * p.radius), 0.0, 1.0);
        f *= 1.0 + (p.factor - 1.0) * fade;
    }
    return f;
}

double limbDarkening(const Photo& made, double rho2)
{
    // mu is the cosine of the angle from disk centre. The max guards against rounding slightly
    // past the limb.
    const double mu = std::sqrt(std::max(0.0, 1.0 - rho2));
    return 1.0 - made.u1 * (1.0 - mu) - made.u2 * (1.0 - mu) * (1.0 - mu);
}

double lightAt(const Photo& made, double x, double y)
{
    const double dx = x - made.disk.cx, dy = y - made.disk.cy;
    const double rho2 = (dx * dx + dy * dy) / (made.disk.radius * made.disk.radius);
    // Outside the disk only the sky level remains: no darkening and no patches.
    if (rho2 >= 1.0)
        return made.sky;
    return made.sky + made.centre * limbDarkening(made, rho2) * patchFactor(made.patches, x, y);
}

void gaussianBlur(std::vector<float>& samples, int width, int height, double sigma)
{
    if (sigma <= 0.0)
        return;
    // The kernel reaches 3σ each way, e.g. σ = 1 gives 7 taps, and is normalised to sum to 1 so
    // the overall brightness is kept.
    const int reach = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double sum = 0.0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[i + reach] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& k : kernel)
        k /= sum;
    std::vector<float> pass(samples.size());
    const auto blur = [&](const std::vector<float>& from, std::vector<float>& to, bool alongRows) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double v = 0.0;
                for (int i = -reach; i <= reach; ++i) {
                    // Indices past the border are clamped, so edge pixels repeat instead of fading
                    // to zero.
                    const int sx = alongRows ? std::clamp(x + i, 0, width - 1) : x;
                    const int sy = alongRows ? y : std::clamp(y + i, 0, height - 1);
                    v += kernel[i + reach] * from[static_cast<std::size_t>(sy) * width + sx];
                }
                to[static_cast<std::size_t>(y) * width + x] = static_cast<float>(v);
            }
        }
    };
    // A separable blur: rows into the scratch buffer, then columns back into the samples.
    blur(samples, pass, true);
    blur(pass, samples, false);
}

// The share of a pixel that a line of the given width covers, from the
// distance of the pixel's centre to the line's middle.
double coverage(double distance, double width)
{
    // Full cover out to half the width, falling to 0 one pixel later. With width 3: distance 1
    // gives 1, 2 gives 0.5, 2.5 gives 0.
    return std::clamp(0.5 * width + 0.5 - distance, 0.0, 1.0);
}

double distanceToSegment(double x, double y, const Stroke& s)
{
    const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    const double length2 = dx * dx + dy * dy;
    // The projection is clamped to the segment's ends. A zero-length stroke counts as the single
    // point `from`.
    const double t = length2 > 0.0 ? std::clamp(((x - s.from.x) * dx + (y - s.from.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.from.x + t * dx), y - (s.from.y + t * dy));
}

bool inGap(const Drawing& made, double angleDeg)
{
    for (const auto& [from, to] : made.gaps) {
        // Gap bounds are inclusive and in degrees in [0, 360).
        if (angleDeg >= from && angleDeg <= to)
            return true;
    }
    return false;
}

} // namespace

void addNoise(std::vector<float>& samples, double sigma, std::uint64_t seed)
{
    // With a non-positive sigma the samples are left untouched and no numbers are drawn.
    if (sigma <= 0.0)
        return;
    Noise noise(seed);
    for (float& v : samples)
        v = static_cast<float>(v + noise.next(sigma));
}

double light(const Photo& made, double x, double y) { return lightAt(made, x, y); }

image::Raster photo(const Photo& made)
{
    image::Raster r{made.width, made.height, std::vector<float>(static_cast<std::size_t>(made.width) * made.height)};
    constexpr int sub = 8;
    for (int y = 0; y < made.height; ++y) {
        for (int x = 0; x < made.width; ++x) {
            const double d = std::hypot(x - made.disk.cx, y - made.disk.cy);
            double v = 0.0;
            // Pixels farther than 1.5 from the limb are wholly inside or outside, so one central
            // sample is used. Nearer ones average 64 sub-pixel samples.
            if (std::fabs(d - made.disk.radius) > 1.5) {
                v = lightAt(made, x, y);
            } else {
                for (int j = 0; j < sub; ++j) {
                    for (int i = 0; i < sub; ++i)
                        v += lightAt(made, x - 0.5 + (i + 0.5) / sub, y - 0.5 + (j + 0.5) / sub);
                }
                v /= sub * sub;
            }
            r.samples[static_cast<std::size_t>(y) * made.width + x] = static_cast<float>(v);
        }
    }
    gaussianBlur(r.samples, made.width, made.height, made.blur);
    addNoise(r.samples, made.noise, made.seed);
    return r;
}

image::Raster drawing(const Drawing& made)
{
    std::vector<double> cover(static_cast<std::size_t>(made.width) * made.height, 0.0);
    const auto mark = [&](int x, int y, double c) {
        double& at = cover[static_cast<std::size_t>(y) * made.width + x];
        // Keeping the maximum means crossing lines never exceed full ink.
        at = std::max(at, c);
    };

    double wobbleReach = 0.0;
    for (const Wobble& w : made.wobbles)
        wobbleReach += std::fabs(w.amplitude);
    // No part of the wobbled line lies farther from the nominal circle than the sum of the
    // amplitudes plus half the width, so pixels beyond that, with a 2-pixel margin, are skipped.
    const double reach = wobbleReach + 0.5 * made.lineWidth + 2.0;
    for (int y = 0; y < made.height; ++y) {
        for (int x = 0; x < made.width; ++x) {
            const double dx = x - made.circle.cx, dy = y - made.circle.cy;
            const double d = std::hypot(dx, dy);
            if (std::fabs(d - made.circle.radius) > reach)
                continue;
            // With y growing downwards, the angle runs from the +x direction clockwise on screen.
            // Gaps and wobble phases use this angle.
            const double angle = std::atan2(dy, dx);
            double angleDeg = angle * 180.0 / std::numbers::pi;
            if (angleDeg < 0.0)
                angleDeg += 360.0;
            if (inGap(made, angleDeg))
                continue;
            double r = made.circle.radius;
            for (const Wobble& w : made.wobbles)
                r += w.amplitude * std::sin(w.order * angle + w.phase);
            mark(x, y, coverage(std::fabs(d - r), made.lineWidth));
        }
    }
    for (const Stroke& s : made.strokes) {
        const double pad = made.lineWidth + 2.0;
        // Each stroke is only evaluated inside its bounding box, padded by the line width plus 2
        // and clipped to the raster.
        const int x0 = std::max(0, static_cast<int>(std::min(s.from.x, s.to.x) - pad));
        const int x1 = std::min(made.width - 1, static_cast<int>(std::max(s.from.x, s.to.x) + pad));
        const int y0 = std::max(0, static_cast<int>(std::min(s.from.y, s.to.y) - pad));
        const int y1 = std::min(made.height - 1, static_cast<int>(std::max(s.from.y, s.to.y) + pad));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                mark(x, y, coverage(distanceToSegment(x, y, s), made.lineWidth));
        }
    }
    for (const Patch& p : made.spots) {
        const int x0 = std::max(0, static_cast<int>(p.x - p.radius - 2.0));
        const int x1 = std::min(made.width - 1, static_cast<int>(p.x + p.radius + 2.0));
        const int y0 = std::max(0, static_cast<int>(p.y - p.radius - 2.0));
        const int y1 = std::min(made.height - 1, static_cast<int>(p.y + p.radius + 2.0));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                mark(x, y, std::clamp(p.radius + 0.5 - std::hypot(x - p.x, y - p.y), 0.0, 1.0));
        }
    }

    image::Raster r{made.width, made.height, std::vector<float>(cover.size())};
    for (std::size_t i = 0; i < cover.size(); ++i)
        r.samples[i] = static_cast<float>(made.paper - (made.paper - made.ink) * cover[i]);
    addNoise(r.samples, made.noise, made.seed);
    return r;
}

std::vector<Stroke> cross(const image::Disk& circle, double reach)
{
    // Both strokes pass through the centre and reach `reach` radii each way.
    const double a = reach * circle.radius;
    return {{{circle.cx - a, circle.cy}, {circle.cx + a, circle.cy}},
            {{circle.cx, circle.cy - a}, {circle.cx, circle.cy + a}}};
}

std::vector<Stroke> letter(char c, image::PicturePoint middle, double size)
{
    // Letters fill a box of half-height 0.5·size and half-width 0.35·size. fy = −1 is the top,
    // since y grows downwards.
    const double h = 0.5 * size, w = 0.35 * size;
    const auto at = [&](double fx, double fy) { return image::PicturePoint{middle.x + fx * w, middle.y + fy * h}; };
    switch (c) {
    case 'N':
        return {{at(-1, 1), at(-1, -1)}, {at(-1, -1), at(1, 1)}, {at(1, 1), at(1, -1)}};
    case 'E':
        return {{at(-1, -1), at(-1, 1)}, {at(-1, -1), at(1, -1)}, {at(-1, 0), at(0.6, 0)}, {at(-1, 1), at(1, 1)}};
    case 'S':
        return {{at(1, -1), at(-1, -1)}, {at(-1, -1), at(-1, 0)}, {at(-1, 0), at(1, 0)}, {at(1, 0), at(1, 1)},
                {at(1, 1), at(-1, 1)}};
    case 'W':
        return {{at(-1, -1), at(-0.5, 1)}, {at(-0.5, 1), at(0, -0.2)}, {at(0, -0.2), at(0.5, 1)},
                {at(0.5, 1), at(1, -1)}};
    default:
        // Letters other than N, E, S and W produce no strokes.
        return {};
    }
}

} // namespace synthetic
