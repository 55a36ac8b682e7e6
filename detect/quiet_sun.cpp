#include "quiet_sun.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace detect {

namespace {

// Samples for the fit: about this many at most, on a lattice.
constexpr double wantedSamples = 200000.0;
// The entries of the profile's table over the squared radius: steps of
// reach^2 / 4096, in which the profile moves by at most 0.2 % of itself at
// mu = 0.17.
constexpr int profileSteps = 4096;
// Rings of the profile: at most this many, each with at least this many
// samples on average.
constexpr int mostRings = 24;
constexpr int samplesPerRing = 200;
// A ring or a tile with fewer samples than this has no median of its own.
constexpr std::size_t fewestForMedian = 12;

struct Sample {
    int x;
    int y;
    float value;
    float mu;
};

// The median of the values (reordered); NaN for none.
float median(std::vector<float>& values)
{
    if (values.empty())
        return NAN;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The profile's rings: each ring's mean mu and median brightness, for the
// rings with enough samples, from the limb inwards.
struct Ring {
    double mu;
    double brightness;
};

std::vector<Ring> ringMedians(const std::vector<Sample>& samples, double muLeast)
{
    const int rings = std::clamp(static_cast<int>(samples.size()) / samplesPerRing, 1, mostRings);
    const double width = (1.0 - muLeast) / rings;
    std::vector<std::vector<float>> values(rings);
    std::vector<double> muSums(rings, 0.0);
    for (const Sample& s : samples) {
        const int k = std::clamp(static_cast<int>((s.mu - muLeast) / width), 0, rings - 1);
        values[k].push_back(s.value);
        muSums[k] += s.mu;
    }
    std::vector<Ring> found;
    for (int k = 0; k < rings; ++k)
        if (values[k].size() >= fewestForMedian)
            found.push_back({muSums[k] / static_cast<double>(values[k].size()), median(values[k])});
    return found;
}

// The profile at mu: straight lines between the rings' points, level
// beyond the first and the last.
double profileAt(const std::vector<Ring>& rings, double mu)
{
    if (mu <= rings.front().mu)
        return rings.front().brightness;
    for (std::size_t k = 1; k < rings.size(); ++k)
        if (mu <= rings[k].mu) {
            const double f = (mu - rings[k - 1].mu) / (rings[k].mu - rings[k - 1].mu);
            return rings[k - 1].brightness + f * (rings[k].brightness - rings[k - 1].brightness);
        }
    return rings.back().brightness;
}

} // namespace

std::optional<QuietSun> QuietSun::fit(const image::PictureBrightness& picture, const image::Disk& disk, double reach)
{
    if (picture.empty() || !(disk.radius > 0.0) || !std::isfinite(disk.cx) || !std::isfinite(disk.cy) ||
        !(reach > 0.0 && reach < 1.0))
        return std::nullopt;
    QuietSun q;
    q.disk_ = disk;
    q.reach_ = reach;
    const double r = reach * disk.radius;
    // The part of the picture that can hold the modelled disk; clamped in
    // doubles first, so that a disk far off the picture makes no overflow.
    const auto clampedIndex = [](double v, int size) {
        return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(size)));
    };
    q.x0_ = std::max(0, clampedIndex(std::floor(disk.cx - r), picture.width()));
    q.x1_ = std::min(picture.width() - 1, clampedIndex(std::ceil(disk.cx + r), picture.width()));
    q.y0_ = std::max(0, clampedIndex(std::floor(disk.cy - r), picture.height()));
    q.y1_ = std::min(picture.height() - 1, clampedIndex(std::ceil(disk.cy + r), picture.height()));
    if (q.x0_ > q.x1_ || q.y0_ > q.y1_)
        return std::nullopt;

    // The samples, on a lattice fine enough for about wantedSamples of them
    // on the whole disk.
    const double inPicture = (q.x1_ - q.x0_ + 1.0) * (q.y1_ - q.y0_ + 1.0);
    const double onDisk = std::min(M_PI * r * r, inPicture);
    const int step = std::max(1, static_cast<int>(std::sqrt(onDisk / wantedSamples)));
    const double reach2 = reach * reach;
    std::vector<Sample> samples;
    for (int y = q.y0_; y <= q.y1_; y += step) {
        const double dy = (y - disk.cy) / disk.radius;
        for (int x = q.x0_; x <= q.x1_; x += step) {
            const double dx = (x - disk.cx) / disk.radius;
            const double rho2 = dx * dx + dy * dy;
            if (rho2 > reach2)
                continue;
            const float v = picture.at(x, y);
            if (std::isfinite(v))
                samples.push_back({x, y, v, static_cast<float>(std::sqrt(1.0 - rho2))});
        }
    }
    if (samples.size() < 64)
        return std::nullopt;

    const double muLeast = std::sqrt(1.0 - reach2);
    const std::vector<Ring> rings = ringMedians(samples, muLeast);
    if (rings.empty())
        return std::nullopt;
    for (const Ring& ring : rings)
        if (!(ring.brightness > 0.0) || !std::isfinite(ring.brightness))
            return std::nullopt;
    q.profile_.resize(profileSteps);
    for (int k = 0; k < profileSteps; ++k) {
        const double rho2 = (k + 0.5) * reach2 / profileSteps;
        q.profile_[k] = static_cast<float>(profileAt(rings, std::sqrt(1.0 - rho2)));
    }

    // The tiles of what the profile leaves.
    q.tile_ = static_cast<int>(std::clamp(std::ceil(disk.radius / 4.0), 16.0, std::max(16.0, std::min(inPicture, 1e9))));
    q.tilesAcross_ = (q.x1_ - q.x0_) / q.tile_ + 1;
    q.tilesDown_ = (q.y1_ - q.y0_) / q.tile_ + 1;
    const std::size_t tileCount = static_cast<std::size_t>(q.tilesAcross_) * q.tilesDown_;
    std::vector<std::vector<float>> inTile(tileCount);
    for (const Sample& s : samples) {
        const std::size_t t = static_cast<std::size_t>((s.y - q.y0_) / q.tile_) * q.tilesAcross_ + (s.x - q.x0_) / q.tile_;
        inTile[t].push_back(s.value / static_cast<float>(profileAt(rings, s.mu)));
    }
    q.tiles_.assign(tileCount, NAN);
    bool any = false;
    for (std::size_t t = 0; t < tileCount; ++t)
        if (inTile[t].size() >= fewestForMedian) {
            const float m = median(inTile[t]);
            if (m > 0.0f && std::isfinite(m)) {
                q.tiles_[t] = m;
                any = true;
            }
        }
    if (!any)
        q.tiles_.assign(tileCount, 1.0f);
    // Tiles without a value of their own take the mean of their neighbours
    // that have one, ring after ring outwards.
    for (bool missing = true; missing;) {
        missing = false;
        std::vector<float> next = q.tiles_;
        for (int ty = 0; ty < q.tilesDown_; ++ty)
            for (int tx = 0; tx < q.tilesAcross_; ++tx) {
                const std::size_t t = static_cast<std::size_t>(ty) * q.tilesAcross_ + tx;
                if (!std::isnan(q.tiles_[t]))
                    continue;
                double sum = 0.0;
                int n = 0;
                for (int j = std::max(0, ty - 1); j <= std::min(q.tilesDown_ - 1, ty + 1); ++j)
                    for (int i = std::max(0, tx - 1); i <= std::min(q.tilesAcross_ - 1, tx + 1); ++i) {
                        const float v = q.tiles_[static_cast<std::size_t>(j) * q.tilesAcross_ + i];
                        if (!std::isnan(v)) {
                            sum += v;
                            ++n;
                        }
                    }
                if (n > 0)
                    next[t] = static_cast<float>(sum / n);
                else
                    missing = true;
            }
        q.tiles_ = std::move(next);
    }

    // The columns' places between the tiles' centres.
    const int columns = q.x1_ - q.x0_ + 1;
    q.tileColumn_.resize(columns);
    q.tileColumnWeight_.resize(columns);
    for (int i = 0; i < columns; ++i) {
        const double f = (i + 0.5) / q.tile_ - 0.5;
        const int left = std::clamp(static_cast<int>(std::floor(f)), 0, std::max(0, q.tilesAcross_ - 2));
        q.tileColumn_[i] = left;
        q.tileColumnWeight_[i] =
            q.tilesAcross_ < 2 ? 0.0f : static_cast<float>(std::clamp(f - left, 0.0, 1.0));
    }

    // The scatter about the whole model.
    std::vector<float> deviations;
    const double inner2 = 0.81 * reach2;
    for (const Sample& s : samples) {
        const double rho2 = 1.0 - static_cast<double>(s.mu) * s.mu;
        if (rho2 <= inner2)
            deviations.push_back(static_cast<float>(
                std::fabs(s.value / (profileAt(rings, s.mu) * q.background(s.x, s.y)) - 1.0)));
    }
    const float mad = median(deviations);
    q.scatter_ = std::isfinite(mad) ? 1.4826 * mad : 0.0;
    return q;
}

double QuietSun::background(double x, double y) const
{
    const auto between = [this](double at, int first, int count, int& low) {
        const double f = (at - first + 0.5) / tile_ - 0.5;
        low = std::clamp(static_cast<int>(std::floor(f)), 0, std::max(0, count - 2));
        return count < 2 ? 0.0 : std::clamp(f - low, 0.0, 1.0);
    };
    int tx = 0, ty = 0;
    const double fx = between(x, x0_, tilesAcross_, tx);
    const double fy = between(y, y0_, tilesDown_, ty);
    const auto tileAt = [this](int i, int j) {
        return static_cast<double>(
            tiles_[static_cast<std::size_t>(std::min(j, tilesDown_ - 1)) * tilesAcross_ + std::min(i, tilesAcross_ - 1)]);
    };
    const double top = tileAt(tx, ty) + fx * (tileAt(tx + 1, ty) - tileAt(tx, ty));
    const double bottom = tileAt(tx, ty + 1) + fx * (tileAt(tx + 1, ty + 1) - tileAt(tx, ty + 1));
    return top + fy * (bottom - top);
}

void QuietSun::expectedRow(int y, float* out) const
{
    const int columns = x1_ - x0_ + 1;
    // The row between two rows of tile centres.
    const double f = (y - y0_ + 0.5) / tile_ - 0.5;
    const int ty = std::clamp(static_cast<int>(std::floor(f)), 0, std::max(0, tilesDown_ - 2));
    const float fy = tilesDown_ < 2 ? 0.0f : static_cast<float>(std::clamp(f - ty, 0.0, 1.0));
    const float* top = tiles_.data() + static_cast<std::size_t>(ty) * tilesAcross_;
    const float* bottom = tiles_.data() + static_cast<std::size_t>(std::min(ty + 1, tilesDown_ - 1)) * tilesAcross_;

    const double r = disk_.radius;
    const float dy2 = static_cast<float>(((y - disk_.cy) / r) * ((y - disk_.cy) / r));
    const float reach2 = static_cast<float>(reach_ * reach_);
    const float toStep = profileSteps / reach2;
    const float inverseRadius = static_cast<float>(1.0 / r);
    const float cx = static_cast<float>(disk_.cx);
    for (int i = 0; i < columns; ++i) {
        const float dx = (static_cast<float>(x0_ + i) - cx) * inverseRadius;
        const float rho2 = dx * dx + dy2;
        if (rho2 > reach2) {
            out[i] = 0.0f;
            continue;
        }
        const int k = std::min(profileSteps - 1, static_cast<int>(rho2 * toStep));
        const int tx = tileColumn_[i];
        const int right = std::min(tx + 1, tilesAcross_ - 1);
        const float w = tileColumnWeight_[i];
        const float upper = top[tx] + w * (top[right] - top[tx]);
        const float lower = bottom[tx] + w * (bottom[right] - bottom[tx]);
        out[i] = profile_[k] * (upper + fy * (lower - upper));
    }
}

float QuietSun::expectedAt(int x, int y) const
{
    const double dx = (x - disk_.cx) / disk_.radius, dy = (y - disk_.cy) / disk_.radius;
    const double rho2 = dx * dx + dy * dy;
    if (rho2 > reach_ * reach_ || x < x0_ || x > x1_ || y < y0_ || y > y1_)
        return 0.0f;
    const int k = std::min(profileSteps - 1, static_cast<int>(rho2 * profileSteps / (reach_ * reach_)));
    return static_cast<float>(profile_[static_cast<std::size_t>(k)] * background(x, y));
}

} // namespace detect
