#include "perspective_centre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace image {

namespace {

constexpr int rings = 96;
constexpr double innerRing = 0.05;
constexpr double outerRing = 0.97;
// Samples a ring: one for every pixel of it, within these bounds.
constexpr int fewestSamples = 64;
constexpr int mostSamples = 2048;
constexpr double pixelsPerSample = 1.0;
// A ring counts when this share of its samples lies on the picture and is
// finite.
constexpr double minShareRead = 0.95;
constexpr double clipScatters = 5.0;
// However smooth the picture, a sample this far from its ring's median (a
// share of it) is no part of the limb darkening.
constexpr double minClipShare = 0.02;
constexpr double madToSigma = 1.4826;
// The limb darkening must dim the ring at 0.9 by this share of the centre's
// brightness at least (the Sun's, in white light, by about half).
constexpr double minDarkening = 0.1;
constexpr double darkeningRing = 0.9;
constexpr int maxIterations = 8;
constexpr double maxUncertainty = 0.002;
constexpr double maxOffCentre = 0.3;

// A ring read about the trial centre: its radius, its mean brightness and
// its dipole (the brightness's coefficients of cos and sin of the angle).
struct Ring {
    double r = 0.0;
    double mean = 0.0;
    double dipoleX = 0.0;
    double dipoleY = 0.0;
};

double bilinear(const PictureBrightness& picture, const PicturePoint& p)
{
    if (!(p.x >= 0.0 && p.y >= 0.0 && p.x <= picture.width() - 1 && p.y <= picture.height() - 1))
        return NAN;
    const int x0 = std::min(static_cast<int>(p.x), std::max(0, picture.width() - 2));
    const int y0 = std::min(static_cast<int>(p.y), std::max(0, picture.height() - 2));
    const int x1 = std::min(x0 + 1, picture.width() - 1), y1 = std::min(y0 + 1, picture.height() - 1);
    const double fx = p.x - x0, fy = p.y - y0;
    const double top = picture.at(x0, y0) + fx * (picture.at(x1, y0) - picture.at(x0, y0));
    const double bottom = picture.at(x0, y1) + fx * (picture.at(x1, y1) - picture.at(x0, y1));
    return top + fy * (bottom - top);
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Solves the 3 x 3 system a x = b (a symmetric and positive definite);
// nothing when it is singular.
std::optional<std::array<double, 3>> solve3(std::array<std::array<double, 3>, 3> a, std::array<double, 3> b)
{
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        if (!(std::fabs(a[pivot][col]) > 0.0))
            return std::nullopt;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int row = col + 1; row < 3; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < 3; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    std::array<double, 3> x{};
    for (int row = 2; row >= 0; --row) {
        double s = b[row];
        for (int k = row + 1; k < 3; ++k)
            s -= a[row][k] * x[k];
        x[row] = s / a[row][row];
    }
    return x;
}

// The least-squares fit of values v_i by the functions f_i (three of them).
std::optional<std::array<double, 3>> leastSquares(const std::vector<std::array<double, 3>>& f,
                                                   const std::vector<double>& v)
{
    std::array<std::array<double, 3>, 3> a{};
    std::array<double, 3> b{};
    for (std::size_t i = 0; i < v.size(); ++i)
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k)
                a[j][k] += f[i][j] * f[i][k];
            b[j] += f[i][j] * v[i];
        }
    return solve3(a, b);
}

// The ring at radius r of the disk seen face on through `correction`;
// nothing when too little of it can be read.
std::optional<Ring> readRing(const PictureBrightness& picture, const Disk& disk, const DiskCorrection& correction,
                             double r)
{
    const int count = std::clamp(static_cast<int>(2.0 * std::numbers::pi * r * disk.radius / pixelsPerSample),
                                 fewestSamples, mostSamples);
    std::vector<double> values, angles;
    values.reserve(count);
    angles.reserve(count);
    for (int k = 0; k < count; ++k) {
        const double phi = 2.0 * std::numbers::pi * k / count;
        const PicturePoint at = correction.toPicture(
            {disk.cx + r * disk.radius * std::cos(phi), disk.cy + r * disk.radius * std::sin(phi)});
        const double v = bilinear(picture, at);
        if (std::isfinite(v)) {
            values.push_back(v);
            angles.push_back(phi);
        }
    }
    if (values.size() < minShareRead * count)
        return std::nullopt;
    const double middle = median(values);
    std::vector<double> deviation;
    deviation.reserve(values.size());
    for (double v : values)
        deviation.push_back(std::fabs(v - middle));
    const double clip = std::max(clipScatters * madToSigma * median(deviation), minClipShare * std::fabs(middle));
    std::vector<std::array<double, 3>> f;
    std::vector<double> kept;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (std::fabs(values[i] - middle) <= clip) {
            f.push_back({1.0, std::cos(angles[i]), std::sin(angles[i])});
            kept.push_back(values[i]);
        }
    if (kept.size() < minShareRead * values.size())
        return std::nullopt;
    const auto c = leastSquares(f, kept);
    if (!c)
        return std::nullopt;
    return Ring{r, (*c)[0], (*c)[1], (*c)[2]};
}

// What the rings say of the error of the trial centre, in radii of the
// disk seen face on, and how certain that is (one standard deviation).
struct CentreError {
    PicturePoint error;
    double uncertainty = 0.0;
};

std::optional<CentreError> centreError(const std::vector<Ring>& read)
{
    // The limb-darkening law through the rings' means.
    std::vector<std::array<double, 3>> law;
    std::vector<double> means;
    for (const Ring& ring : read) {
        const double mu = std::sqrt(1.0 - ring.r * ring.r);
        law.push_back({1.0, mu, mu * mu});
        means.push_back(ring.mean);
    }
    const auto c = leastSquares(law, means);
    if (!c)
        return std::nullopt;
    const auto profile = [&](double r) {
        const double mu = std::sqrt(1.0 - r * r);
        return (*c)[0] + (*c)[1] * mu + (*c)[2] * mu * mu;
    };
    const double centre = profile(0.0);
    if (!(centre > 0.0) || !(centre - profile(darkeningRing) > minDarkening * centre))
        return std::nullopt;

    // Each dipole as (1 - r^2) (-P'(r)) times the error plus r P(r) times
    // the gradient: the normal equations of the two functions, for x and y.
    double s11 = 0.0, s12 = 0.0, s22 = 0.0;
    std::array<double, 2> b1{}, b2{};
    std::vector<std::array<double, 2>> f;
    for (const Ring& ring : read) {
        const double r = ring.r;
        const double mu = std::sqrt(1.0 - r * r);
        const double slope = ((*c)[1] + 2.0 * (*c)[2] * mu) * (-r / mu);
        const std::array<double, 2> fi{-(1.0 - r * r) * slope, r * profile(r)};
        f.push_back(fi);
        s11 += fi[0] * fi[0];
        s12 += fi[0] * fi[1];
        s22 += fi[1] * fi[1];
        b1[0] += fi[0] * ring.dipoleX;
        b1[1] += fi[0] * ring.dipoleY;
        b2[0] += fi[1] * ring.dipoleX;
        b2[1] += fi[1] * ring.dipoleY;
    }
    const double det = s11 * s22 - s12 * s12;
    if (!(det > 0.0))
        return std::nullopt;
    CentreError e;
    double gradient[2];
    double residual = 0.0;
    for (int axis = 0; axis < 2; ++axis) {
        const double shift = (s22 * b1[axis] - s12 * b2[axis]) / det;
        gradient[axis] = (s11 * b2[axis] - s12 * b1[axis]) / det;
        (axis == 0 ? e.error.x : e.error.y) = shift;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const double dipole = axis == 0 ? read[i].dipoleX : read[i].dipoleY;
            const double misfit = dipole - f[i][0] * shift - f[i][1] * gradient[axis];
            residual += misfit * misfit;
        }
    }
    const double variance = residual / (2.0 * (static_cast<double>(read.size()) - 2.0));
    e.uncertainty = std::sqrt(variance * s22 / det);
    return e;
}

} // namespace

std::optional<PicturePoint> perspectiveCentre(const PictureBrightness& picture, const Ellipse& limb)
{
    if (picture.empty() || !(limb.b > 0.0) || !(limb.a >= limb.b))
        return std::nullopt;
    const Disk faceOn = faceOnDisk({limb, {limb.cx, limb.cy}});
    PicturePoint centre{limb.cx, limb.cy};
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        const DiskCorrection correction = diskCorrection({limb, centre});
        std::vector<Ring> read;
        for (int k = 0; k < rings; ++k) {
            const double r = innerRing + (outerRing - innerRing) * k / (rings - 1);
            const auto ring = readRing(picture, faceOn, correction, r);
            if (!ring)
                return std::nullopt;
            read.push_back(*ring);
        }
        const auto e = centreError(read);
        if (!e)
            return std::nullopt;
        // The error is in the disk seen face on about the trial centre,
        // whose face-on point is the ellipse's centre.
        centre = correction.toPicture({faceOn.cx + e->error.x * faceOn.radius, faceOn.cy + e->error.y * faceOn.radius});
        const DiskCorrection affine = diskCorrection({limb, {limb.cx, limb.cy}});
        const PicturePoint off = affine.toFaceOn(centre);
        if (!(std::hypot(off.x - faceOn.cx, off.y - faceOn.cy) < maxOffCentre * faceOn.radius))
            return std::nullopt;
        // Once a step is within the noise, the next ones only wander in it.
        if (std::hypot(e->error.x, e->error.y) < e->uncertainty)
            return e->uncertainty < maxUncertainty ? std::optional(centre) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace image
