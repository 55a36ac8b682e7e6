#include "limb_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace detect {

namespace {

constexpr double step = 0.25; // pixels between the profile's samples
// The variance that reading the rays by bilinear interpolation adds, pixels
// squared (a tent of one pixel's half-width each side).
constexpr double readingVariance = 1.0 / 6.0;
// A narrower window across the limb, for where the usual one does not fit
// in the picture often enough (a disk that nearly fills it), pixels.
constexpr double narrowWindow = 4.0;

// Bilinear interpolation; NaN where a neighbour lies off the picture.
float sampleAt(const image::PictureBrightness& picture, double x, double y)
{
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    if (i < 0 || j < 0 || i + 1 >= picture.width() || j + 1 >= picture.height())
        return NAN;
    const double fx = x - i, fy = y - j;
    const double top = picture.at(i, j) + fx * (picture.at(i + 1, j) - picture.at(i, j));
    const double bottom = picture.at(i, j + 1) + fx * (picture.at(i + 1, j + 1) - picture.at(i, j + 1));
    return static_cast<float>(top + fy * (bottom - top));
}

// The profile's points blurred: `shape` sampled every `step` on a grid
// reaching `pad` samples beyond the profile on either side, convolved with
// a Gaussian of `sigma` pixels and read at the profile's samples.
std::vector<double> blurred(const std::vector<double>& shape, int pad, double sigma)
{
    const int reach = std::min(pad, static_cast<int>(std::ceil(4.0 * sigma / step)));
    std::vector<double> kernel(2 * reach + 1);
    double sum = 0.0;
    for (int k = -reach; k <= reach; ++k)
        sum += kernel[k + reach] = std::exp(-0.5 * std::pow(k * step / sigma, 2));
    const int n = static_cast<int>(shape.size()) - 2 * pad;
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        for (int k = -reach; k <= reach; ++k)
            v += kernel[k + reach] * shape[static_cast<std::size_t>(i + pad + k)];
        out[static_cast<std::size_t>(i)] = v / sum;
    }
    return out;
}

// The least-squares misfit of levels s + a H + b R to the profile, where H
// and R are the blurred cut and square root.
double misfit(const std::vector<double>& profile, const std::vector<double>& h, const std::vector<double>& r)
{
    // Normal equations of the three levels.
    std::array<std::array<double, 4>, 3> m{};
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double basis[3] = {1.0, h[i], r[i]};
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b)
                m[a][b] += basis[a] * basis[b];
            m[a][3] += basis[a] * profile[i];
        }
    }
    // Gaussian elimination with partial pivoting.
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r2 = c + 1; r2 < 3; ++r2)
            if (std::fabs(m[r2][c]) > std::fabs(m[pivot][c]))
                pivot = r2;
        std::swap(m[c], m[pivot]);
        if (std::fabs(m[c][c]) < 1e-12)
            return INFINITY;
        for (int r2 = c + 1; r2 < 3; ++r2) {
            const double f = m[r2][c] / m[c][c];
            for (int k = c; k < 4; ++k)
                m[r2][k] -= f * m[c][k];
        }
    }
    double level[3];
    for (int c = 2; c >= 0; --c) {
        double v = m[c][3];
        for (int k = c + 1; k < 3; ++k)
            v -= m[c][k] * level[k];
        level[c] = v / m[c][c];
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < profile.size(); ++i)
        sum += std::pow(profile[i] - (level[0] + level[1] * h[i] + level[2] * r[i]), 2);
    return sum;
}

} // namespace

namespace {

std::optional<double> blurAcross(const image::PictureBrightness& picture, const image::Disk& disk, double window)
{
    const int samples = static_cast<int>(2.0 * window / step) + 1;
    const int rays = std::clamp(static_cast<int>(2.0 * M_PI * std::min(disk.radius, 1e4) / 3.0), 16, 720);

    std::vector<std::vector<float>> along(static_cast<std::size_t>(samples));
    int whole = 0;
    std::vector<float> ray(static_cast<std::size_t>(samples));
    for (int k = 0; k < rays; ++k) {
        const double a = 2.0 * M_PI * k / rays;
        const double ux = std::cos(a), uy = std::sin(a);
        bool inside = true;
        for (int i = 0; i < samples && inside; ++i) {
            const double r = disk.radius - window + i * step;
            ray[static_cast<std::size_t>(i)] = sampleAt(picture, disk.cx + r * ux, disk.cy + r * uy);
            inside = std::isfinite(ray[static_cast<std::size_t>(i)]);
        }
        if (!inside)
            continue;
        ++whole;
        for (int i = 0; i < samples; ++i)
            along[static_cast<std::size_t>(i)].push_back(ray[static_cast<std::size_t>(i)]);
    }
    if (whole < 16)
        return std::nullopt;
    std::vector<double> profile(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        std::vector<float>& v = along[static_cast<std::size_t>(i)];
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        profile[static_cast<std::size_t>(i)] = v[v.size() / 2];
    }
    const double inside = profile.front(), outside = profile.back();
    if (!(inside > outside))
        return std::nullopt;

    // The cut and the square root of the depth inside it, sampled beyond
    // the window by the widest kernel searched.
    const double widest = window / 3.0;
    const int pad = static_cast<int>(std::ceil(4.0 * widest / step));
    const auto shapes = [&](double limb) {
        std::vector<double> cut(static_cast<std::size_t>(samples + 2 * pad)), root(cut.size());
        for (std::size_t i = 0; i < cut.size(); ++i) {
            const double depth = limb - (-window + (static_cast<double>(i) - pad) * step);
            cut[i] = depth > 0.0 ? 1.0 : 0.0;
            root[i] = depth > 0.0 ? std::sqrt(depth) : 0.0;
        }
        return std::pair{cut, root};
    };
    double best = INFINITY, bestSigma = 0.0, bestLimb = 0.0;
    const auto search = [&](double limbFrom, double limbTo, double limbStep, double sigmaFrom, double sigmaTo,
                            double sigmaFactor) {
        for (double limb = limbFrom; limb <= limbTo + 1e-9; limb += limbStep) {
            const auto [cut, root] = shapes(limb);
            for (double sigma = sigmaFrom; sigma <= sigmaTo * 1.0001; sigma *= sigmaFactor) {
                const double e = misfit(profile, blurred(cut, pad, sigma), blurred(root, pad, sigma));
                if (e < best) {
                    best = e;
                    bestSigma = sigma;
                    bestLimb = limb;
                }
            }
        }
    };
    search(-2.0, 2.0, 0.25, 0.2, widest, 1.15);
    search(bestLimb - 0.25, bestLimb + 0.25, 0.05, std::max(0.2, bestSigma / 1.15), bestSigma * 1.15, 1.02);
    // A width at the end of the range searched is only a bound. The
    // bilinear reading of the rays spreads the profile by a variance of
    // about a sixth of a pixel squared of its own.
    if (!std::isfinite(best) || bestSigma >= widest / 1.15)
        return std::nullopt;
    return std::sqrt(std::max(bestSigma * bestSigma - readingVariance, 0.04));
}

} // namespace

std::optional<double> limbBlur(const image::PictureBrightness& picture, const image::Disk& disk)
{
    if (picture.empty() || !(disk.radius > 0.0) || !std::isfinite(disk.radius) || !std::isfinite(disk.cx) ||
        !std::isfinite(disk.cy))
        return std::nullopt;
    if (const std::optional<double> blur = blurAcross(picture, disk, std::clamp(0.05 * disk.radius, 12.0, 40.0)))
        return blur;
    return blurAcross(picture, disk, narrowWindow);
}

} // namespace detect
