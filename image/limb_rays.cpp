#include "limb_rays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

namespace image {

namespace {

// Along a ray: a sample every half pixel, each the mean of parallel lines
// a pixel apart (three at scale 1, 2 * scale + 1 at wider scales), which
// averages the noise of the pixels beside the ray without blurring the
// limb, across which the ray runs.
constexpr double sampleStep = 0.5;

// A photo's limb, at scale 1: the brightness falls fastest over two
// samples on either side of it; the disk's and the sky's levels are read in
// windows of 4 pixels, 3 pixels inside and outside it, beyond the blur of a
// sharp edge. Each of these grows with the scale.
constexpr int slopeSpan = 2;
constexpr int edgeGap = 6;
constexpr int levelSpan = 8;
constexpr double minContrastToNoise = 4.0;
constexpr double minContrastToSlope = 3.0;

// A drawing's line: darker than the paper by four times the paper's noise,
// its ends where it is darker by a quarter of that, and no wider than a
// third of the ray.
constexpr double minDepthToNoise = 4.0;
constexpr double lineShoulder = 0.25;
constexpr double maxLineShare = 1.0 / 3.0;

// The MAD of normally distributed noise times this is its standard deviation.
constexpr double madToSigma = 1.4826;

class Sampler {
public:
    Sampler(const PictureBrightness& picture, double background) : picture_(picture), background_(background) {}

    bool inside(double x, double y) const
    {
        return x >= 0.0 && y >= 0.0 && x <= picture_.width() - 1 && y <= picture_.height() - 1;
    }

    // Bilinear interpolation of the samples around a point inside the
    // picture; a picture one sample wide or high is read along its length.
    double at(double x, double y) const
    {
        const int x0 = std::clamp(static_cast<int>(x), 0, std::max(0, picture_.width() - 2));
        const int y0 = std::clamp(static_cast<int>(y), 0, std::max(0, picture_.height() - 2));
        const int x1 = std::min(x0 + 1, picture_.width() - 1), y1 = std::min(y0 + 1, picture_.height() - 1);
        const double fx = x - x0, fy = y - y0;
        const double top = sample(x0, y0) + fx * (sample(x1, y0) - sample(x0, y0));
        const double bottom = sample(x0, y1) + fx * (sample(x1, y1) - sample(x0, y1));
        return top + fy * (bottom - top);
    }

private:
    double sample(int x, int y) const
    {
        const float v = picture_.at(x, y);
        return std::fabs(v) <= FLT_MAX ? static_cast<double>(v) : background_;
    }

    const PictureBrightness& picture_;
    double background_;
};

struct Ray {
    PicturePoint from;
    PicturePoint along;  // unit vector
    PicturePoint across; // unit vector
    double start;        // distance of the first sample from `from`
    int halfWidth;       // lines on either side of the middle one
};

// The samples of a ray, or false when any of it lies outside the picture.
bool readRay(const Sampler& sampler, const Ray& ray, std::vector<double>& profile)
{
    const double end = ray.start + (profile.size() - 1) * sampleStep;
    for (double s : {ray.start, end}) {
        for (int o : {-ray.halfWidth, ray.halfWidth}) {
            if (!sampler.inside(ray.from.x + s * ray.along.x + o * ray.across.x,
                                ray.from.y + s * ray.along.y + o * ray.across.y))
                return false;
        }
    }
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double s = ray.start + i * sampleStep;
        const double x = ray.from.x + s * ray.along.x, y = ray.from.y + s * ray.along.y;
        double sum = 0.0;
        for (int o = -ray.halfWidth; o <= ray.halfWidth; ++o)
            sum += sampler.at(x + o * ray.across.x, y + o * ray.across.y);
        profile[i] = sum / (2 * ray.halfWidth + 1);
    }
    return true;
}

// A straight line fitted to samples first..last of a profile.
struct LevelFit {
    double mean = 0.0;   // at the window's middle
    double slope = 0.0;  // per sample
    double noise = 0.0;  // standard deviation about the line
    double middle = 0.0; // the index of the window's middle

    double at(double i) const { return mean + slope * (i - middle); }
};

LevelFit fitLevel(const std::vector<double>& profile, int first, int last)
{
    LevelFit f;
    const int n = last - first + 1;
    f.middle = 0.5 * (first + last);
    double sxx = 0.0, sxy = 0.0;
    for (int i = first; i <= last; ++i)
        f.mean += profile[i];
    f.mean /= n;
    for (int i = first; i <= last; ++i) {
        sxx += (i - f.middle) * (i - f.middle);
        sxy += (i - f.middle) * (profile[i] - f.mean);
    }
    f.slope = sxy / sxx;
    double ss = 0.0;
    for (int i = first; i <= last; ++i) {
        const double e = profile[i] - f.at(i);
        ss += e * e;
    }
    f.noise = std::sqrt(ss / (n - 2));
    return f;
}

// Where a photo's limb lies along a profile that runs outwards, as a
// fractional index: where the brightness crosses halfway between the disk's
// level just inside the fall and the sky's just outside it.
std::optional<double> stepEdge(const std::vector<double>& profile, int scale)
{
    const int n = static_cast<int>(profile.size());
    const int span = slopeSpan * scale, gap = edgeGap * scale;
    const int reach = gap + levelSpan * scale;
    int edge = -1;
    double steepest = 0.0;
    for (int i = reach; i < n - reach; ++i) {
        const double fall = profile[i - span] - profile[i + span];
        if (fall > steepest) {
            steepest = fall;
            edge = i;
        }
    }
    if (edge < 0)
        return std::nullopt;
    const LevelFit disk = fitLevel(profile, edge - reach, edge - gap);
    const LevelFit sky = fitLevel(profile, edge + gap, edge + reach);
    const double inside = disk.at(edge), outside = sky.at(edge);
    const double contrast = disk.mean - sky.mean;
    const double noise = std::sqrt(0.5 * (disk.noise * disk.noise + sky.noise * sky.noise));
    const double slopeFall = 0.5 * (std::fabs(disk.slope) + std::fabs(sky.slope)) * (sky.middle - disk.middle);
    if (!(contrast > minContrastToNoise * noise) || !(contrast > minContrastToSlope * slopeFall) || !(inside > outside))
        return std::nullopt;

    // The crossing nearest the steepest fall.
    const double level = 0.5 * (inside + outside);
    std::optional<double> crossing;
    for (int i = edge - gap; i < edge + gap; ++i) {
        if (profile[i] >= level && profile[i + 1] < level) {
            const double at = i + (profile[i] - level) / (profile[i] - profile[i + 1]);
            if (!crossing || std::fabs(at - edge) < std::fabs(*crossing - edge))
                crossing = at;
        }
    }
    return crossing;
}

// The median of values, reordering a scratch copy of them.
double median(const std::vector<double>& values, std::vector<double>& scratch)
{
    scratch.assign(values.begin(), values.end());
    const auto middle = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
    std::nth_element(scratch.begin(), middle, scratch.end());
    return *middle;
}

// Where the middle of a drawing's line lies along a profile, as a fractional
// index: the centroid of its darkness below the paper, of the darkest line
// if the ray crosses more than one.
std::optional<double> lineCentre(const std::vector<double>& profile, double minDepth, std::vector<double>& scratch,
                                 std::vector<double>& deviation)
{
    const int n = static_cast<int>(profile.size());
    const double paper = median(profile, scratch);
    deviation.resize(profile.size());
    for (int i = 0; i < n; ++i)
        deviation[i] = std::fabs(profile[i] - paper);
    const double noise = madToSigma * median(deviation, scratch);
    const double depth = std::max(minDepthToNoise * noise, minDepth);
    if (!(depth > 0.0))
        return std::nullopt;

    std::optional<double> centre;
    double darkest = 0.0;
    for (int i = 0; i < n;) {
        if (!(paper - profile[i] > depth)) {
            ++i;
            continue;
        }
        int first = i, last = i;
        while (last + 1 < n && paper - profile[last + 1] > depth)
            ++last;
        i = last + 1;
        while (first > 0 && paper - profile[first - 1] > lineShoulder * depth)
            --first;
        while (last + 1 < n && paper - profile[last + 1] > lineShoulder * depth)
            ++last;
        double weight = 0.0, moment = 0.0;
        for (int j = first; j <= last; ++j) {
            weight += paper - profile[j];
            moment += (paper - profile[j]) * j;
        }
        if (weight > darkest) {
            darkest = weight;
            const bool whole = first > 0 && last < n - 1 && last - first + 1 <= maxLineShare * n;
            centre = whole ? std::optional<double>(moment / weight) : std::nullopt;
        }
    }
    return centre;
}

} // namespace

LimbPoints castRays(const PictureBrightness& picture, DiskKind kind, const RayCast& cast)
{
    LimbPoints limb;
    if (cast.rays <= 0 || !(cast.margin > 0.0))
        return limb;
    const Sampler sampler(picture, cast.background);
    const PicturePoint from = cast.shape ? PicturePoint{cast.shape->cx, cast.shape->cy}
                                         : PicturePoint{cast.guess.cx, cast.guess.cy};
    std::vector<double> profile;
    std::vector<double> scratch, deviation;
    limb.points.reserve(static_cast<std::size_t>(cast.rays));
    for (int k = 0; k < cast.rays; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / cast.rays;
        const double c = std::cos(angle), s = std::sin(angle);
        const double limbAt = cast.shape ? ellipseRadiusTowards(*cast.shape, angle) : cast.guess.radius;
        const double start = std::max(0.0, limbAt - cast.margin);
        profile.resize(static_cast<std::size_t>((limbAt + cast.margin - start) / sampleStep) + 1);
        const Ray ray{from, {c, s}, {-s, c}, start, cast.scale};
        if (!readRay(sampler, ray, profile))
            continue;
        ++limb.raysInPicture;
        const auto index = kind == DiskKind::Photo ? stepEdge(profile, cast.scale)
                                                   : lineCentre(profile, cast.minLineDepth, scratch, deviation);
        if (!index)
            continue;
        const double at = start + *index * sampleStep;
        limb.points.push_back({ray.from.x + at * c, ray.from.y + at * s});
    }
    return limb;
}

} // namespace image
