/*
 * Finds circles that many points lie on by random sampling: above 8000 points it works on an even
 * choice of them, and it scores samples on up to 2000 of those drawn at random. Circles through
 * random triples are scored and kept as the best distinct candidates, and the number of samples
 * shrinks as the best circle's share grows. Each survivor is rescored on the working points and
 * refitted by least squares. The generator's fixed seed makes each call repeat the same draws.
 */
#include "circle_search.h"

#include "circle_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace image {

namespace {

// Beyond these many points the search works on a fixed choice of them
// (noise gives hundreds of thousands of edges; a disk's limb in the reduced
// copy, a few thousand), and scores its samples on fewer still.
constexpr std::size_t maxPoints = 8000;
constexpr std::size_t maxScoredPoints = 2000;
constexpr int maxSamples = 600;
constexpr int minSamples = 60;
// The chance of having missed a better circle at which the sampling stops.
constexpr double missChance = 1e-3;
// The most rounds of least-squares refitting that refitted makes.
constexpr int refits = 2;

// A small generator of its own, so that the sampling is the same with every
// standard library: splitmix64.
class Random {
public:
    // One splitmix64 step, reduced modulo n; n must be nonzero, which searchCircles ensures by
    // needing three or more points.
    std::size_t below(std::size_t n)
    {
        state_ += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<std::size_t>(z % n);
    }

private:
    // Fixed seed: every call draws the same sequence.
    std::uint64_t state_ = 0x5eed;
};

// Solves for the centre relative to a; d is twice the cross product of b-a and c-a, and the
// threshold scales with their squared lengths so the collinearity test does not depend on scale.
// Example: a=(0,0), b=(2,0), c=(0,2) gives d=8, ux=uy=1, a centre of (1,1) and a radius of √2.
std::optional<Disk> circleThrough(const PicturePoint& a, const PicturePoint& b, const PicturePoint& c)
{
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2.0 * (bx * cy - by * cx);
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    if (std::fabs(d) <= 1e-12 * (b2 + c2))
        return std::nullopt;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    return Disk{a.x + ux, a.y + uy, std::hypot(ux, uy)};
}

// Compares squared distances with a squared annulus to avoid a square root; the inner bound is
// clamped at 0, so a tolerance above the radius accepts the whole disk.
bool within(const PicturePoint& p, const Disk& c, double tolerance)
{
    const double dx = p.x - c.cx, dy = p.y - c.cy;
    const double d2 = dx * dx + dy * dy;
    const double inner = std::max(0.0, c.radius - tolerance), outer = c.radius + tolerance;
    return d2 >= inner * inner && d2 <= outer * outer;
}

std::size_t score(std::span<const PicturePoint> points, const Disk& c, double tolerance)
{
    std::size_t n = 0;
    for (const PicturePoint& p : points)
        n += within(p, c, tolerance) ? 1 : 0;
    return n;
}

bool sameCircle(const Disk& a, const Disk& b, double tolerance)
{
    return std::hypot(a.cx - b.cx, a.cy - b.cy) <= 2.0 * tolerance && std::fabs(a.radius - b.radius) <= 2.0 * tolerance;
}

struct Candidate {
    Disk disk;
    std::size_t score = 0;
};

// A stable sort keeps the earlier of two equally scored candidates first.
void bestFirst(std::vector<Candidate>& candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
}

// Keeps the best distinct candidates, best first.
void keep(std::vector<Candidate>& best, const Candidate& c, const CircleSearch& search)
{
    // A candidate within twice the tolerance of a kept one replaces it only when it scores more;
    // otherwise it is added, and the lowest is dropped past search.candidates.
    for (Candidate& b : best) {
        if (sameCircle(b.disk, c.disk, search.tolerance)) {
            if (c.score > b.score)
                b = c;
            bestFirst(best);
            return;
        }
    }
    best.push_back(c);
    bestFirst(best);
    if (best.size() > static_cast<std::size_t>(search.candidates))
        best.pop_back();
}

bool qualifies(const Disk& c, const CircleSearch& search)
{
    // A NaN radius fails both comparisons and is rejected.
    return std::isfinite(c.cx) && std::isfinite(c.cy) && c.radius >= search.minRadius && c.radius <= search.maxRadius;
}

// The circle fitted by least squares to the points near it, twice over.
Candidate refitted(std::span<const PicturePoint> points, Candidate c, const CircleSearch& search)
{
    std::vector<PicturePoint> near;
    for (int i = 0; i < refits; ++i) {
        near.clear();
        for (const PicturePoint& p : points) {
            if (within(p, c.disk, search.tolerance))
                near.push_back(p);
        }
        // Each round fits only the points within tolerance of the current circle, then accepts the
        // fit only if it stays within the limits and its score on all points does not drop.
        const auto fit = fitCircle(near);
        if (!fit || !qualifies(fit->disk, search))
            break;
        const std::size_t n = score(points, fit->disk, search.tolerance);
        if (n < c.score)
            break;
        c = {fit->disk, n};
    }
    return c;
}

// A fixed choice of `count` of the points, spread evenly through them.
std::vector<PicturePoint> chosen(std::span<const PicturePoint> points, std::size_t count)
{
    std::vector<PicturePoint> some;
    some.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        some.push_back(points[i * points.size() / count]);
    return some;
}

} // namespace

std::vector<Disk> searchCircles(std::span<const PicturePoint> allPoints, const CircleSearch& search)
{
    if (allPoints.size() < 3 || search.candidates < 1)
        return {};
    const std::vector<PicturePoint> some =
        allPoints.size() > maxPoints ? chosen(allPoints, maxPoints) : std::vector<PicturePoint>();
    const std::span<const PicturePoint> points = some.empty() ? allPoints : std::span<const PicturePoint>(some);
    Random random;
    std::vector<PicturePoint> scored;
    if (points.size() > maxScoredPoints) {
        scored.reserve(maxScoredPoints);
        for (std::size_t i = 0; i < maxScoredPoints; ++i)
            scored.push_back(points[random.below(points.size())]);
    } else {
        scored.assign(points.begin(), points.end());
    }

    // Three points closer together than this fix a circle too loosely to
    // be worth scoring.
    const double minSeparation = 2.0 * search.tolerance;
    std::vector<Candidate> best;
    int needed = maxSamples;
    // The bound is re-read each pass, so a lowered `needed` ends the loop early; rejected triples
    // still count as samples.
    for (int sample = 0; sample < std::min(needed, maxSamples); ++sample) {
        const PicturePoint& a = points[random.below(points.size())];
        const PicturePoint& b = points[random.below(points.size())];
        const PicturePoint& c = points[random.below(points.size())];
        if (std::hypot(a.x - b.x, a.y - b.y) < minSeparation || std::hypot(a.x - c.x, a.y - c.y) < minSeparation ||
            std::hypot(b.x - c.x, b.y - c.y) < minSeparation)
            continue;
        const auto circle = circleThrough(a, b, c);
        if (!circle || !qualifies(*circle, search))
            continue;
        const Candidate candidate{*circle, score(scored, *circle, search.tolerance)};
        keep(best, candidate, search);
        // The best circle's share of the scored points, cubed, estimates the chance that a triple
        // lies wholly on it; log(missChance)/log(1−p) samples then miss it with chance missChance.
        // A share of 0.5 gives p=0.125 and 52 samples, raised to 60; a share of 0.2 gives 860,
        // capped at 600.
        const double share = static_cast<double>(best.front().score) / static_cast<double>(scored.size());
        const double allThree = share * share * share;
        // p of 1 would make log1p(−1) infinite, so that case is handled apart.
        if (allThree >= 1.0)
            needed = minSamples;
        else if (allThree > 0.0)
            needed = static_cast<int>(std::clamp(std::ceil(std::log(missChance) / std::log1p(-allThree)),
                                                 static_cast<double>(minSamples), static_cast<double>(maxSamples)));
    }

    std::vector<Candidate> refined;
    for (const Candidate& c : best) {
        // Rescored on all working points, since sampling scored only a subset.
        const Candidate r = refitted(points, {c.disk, score(points, c.disk, search.tolerance)}, search);
        if (r.score >= 3)
            keep(refined, r, search);
    }
    std::vector<Disk> circles;
    for (const Candidate& c : refined)
        circles.push_back(c.disk);
    return circles;
}

} // namespace image
