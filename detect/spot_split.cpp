/*
 * Cuts a dark region into spots. patchOf copies the region's runs of contrast into a raster the
 * size of its bounding box, with +infinity outside the runs. splitIntoSpots adds the umbra pixels
 * darkest first into a union-find of cores. It keeps as seeds the region's darkest pixel and the
 * darkest pixel of each other core that is deep and large enough. It then floods outward from the
 * seeds in order of contrast, so each reachable pixel takes the label of the first seed to reach
 * it.
 */
#include "spot_split.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <queue>
#include <tuple>

namespace detect {

RegionPatch patchOf(const DarkPixels& dark, const DarkRegion& region)
{
    RegionPatch patch;
    patch.x0 = region.x0;
    patch.y0 = region.y0;
    patch.width = region.x1 - region.x0 + 1;
    patch.height = region.y1 - region.y0 + 1;
    patch.contrast.assign(static_cast<std::size_t>(patch.width) * patch.height, std::numeric_limits<float>::infinity());
    for (const std::size_t k : region.runs) {
        const Run& run = dark.runs[k];
        // The row pointer is offset back by x0, so that indexing it with the picture column run.x0
        // lands on the patch column.
        float* row = patch.contrast.data() + static_cast<std::size_t>(run.y - patch.y0) * patch.width - patch.x0;
        std::copy_n(dark.contrast.begin() + static_cast<std::ptrdiff_t>(run.first), run.x1 - run.x0 + 1, row + run.x0);
    }
    return patch;
}

namespace {

constexpr int neighbourSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// The cores below the umbra level, as a union-find over the patch's pixels
// in which every root knows its darkest pixel and its size.
class Cores {
public:
    explicit Cores(std::size_t pixels) : parent_(pixels), darkest_(pixels), size_(pixels, 0) {}

    void start(std::size_t p)
    {
        parent_[p] = p;
        darkest_[p] = p;
        size_[p] = 1;
    }
    std::size_t root(std::size_t p)
    {
        while (parent_[p] != p) {
            parent_[p] = parent_[parent_[p]];
            p = parent_[p];
        }
        return p;
    }
    std::size_t darkest(std::size_t root) const { return darkest_[root]; }
    std::size_t size(std::size_t root) const { return size_[root]; }
    // Joins `young` into `old`, which keeps its darkest pixel.
    void join(std::size_t young, std::size_t old)
    {
        parent_[young] = old;
        size_[old] += size_[young];
    }
    void grow(std::size_t root, std::size_t p)
    {
        parent_[p] = root;
        ++size_[root];
    }

private:
    std::vector<std::size_t> parent_;
    std::vector<std::size_t> darkest_;
    std::vector<std::size_t> size_;
};

} // namespace

SpotSplit splitIntoSpots(const RegionPatch& patch, float umbraLevel, float depth)
{
    const std::size_t count = patch.contrast.size();
    const auto darker = [&patch](std::size_t a, std::size_t b) {
        // Ties in contrast are broken by index, so the order is strict and each core has one
        // darkest pixel.
        return std::tie(patch.contrast[a], a) < std::tie(patch.contrast[b], b);
    };
    std::vector<std::size_t> umbra;
    for (std::size_t p = 0; p < count; ++p)
        if (patch.contrast[p] <= umbraLevel)
            umbra.push_back(p);
    std::sort(umbra.begin(), umbra.end(), darker);

    // A core's root is its darkest pixel: joining keeps the darker root.
    Cores cores(count);
    std::vector<unsigned char> taken(count, 0);
    std::vector<std::size_t> seeds;
    for (const std::size_t p : umbra) {
        const int i = static_cast<int>(p % patch.width), j = static_cast<int>(p / patch.width);
        std::vector<std::size_t> roots;
        for (const auto& step : neighbourSteps) {
            const int ni = i + step[0], nj = j + step[1];
            if (ni < 0 || nj < 0 || ni >= patch.width || nj >= patch.height)
                continue;
            const std::size_t q = static_cast<std::size_t>(nj) * patch.width + ni;
            // Pixels already taken came earlier in the sorted order, so they are at least as dark
            // as p.
            if (taken[q])
                roots.push_back(cores.root(q));
        }
        taken[p] = 1;
        std::sort(roots.begin(), roots.end(),
                  [&](std::size_t a, std::size_t b) { return darker(cores.darkest(a), cores.darkest(b)); });
        // A root's darkest pixel is unique, so equal roots sort next to each other and unique
        // drops the repeats.
        roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
        if (roots.empty()) {
            cores.start(p);
            continue;
        }
        const std::size_t oldest = roots.front();
        for (std::size_t k = 1; k < roots.size(); ++k) {
            const std::size_t young = roots[k];
            // A core that is merged away still becomes a spot when it has two or more pixels and
            // its darkest pixel lies at least `depth` below the pixel where it meets a darker
            // core. With depth 0.1, a core bottoming at 0.30 and met at 0.42 is kept.
            if (patch.contrast[p] - patch.contrast[cores.darkest(young)] >= depth && cores.size(young) >= 2)
                seeds.push_back(cores.darkest(young));
            cores.join(young, oldest);
        }
        cores.grow(oldest, p);
    }
    // The darkest pixel of every core that is left: the region's darkest
    // always, the others when deep enough.
    for (std::size_t k = 0; k < umbra.size(); ++k) {
        const std::size_t p = umbra[k];
        if (cores.root(p) != p)
            continue;
        // Cores that were never merged are measured against umbraLevel instead. k == 0 is the
        // region's darkest pixel, which stays a root because no core is darker to absorb it.
        if (k == 0 || (umbraLevel - patch.contrast[p] >= depth && cores.size(p) >= 2))
            seeds.push_back(p);
    }
    // Seeds sorted darkest first give the spots their numbers, so spot 0 is the region's darkest.
    // With no umbra pixel there are no seeds, and every label stays -1.
    std::sort(seeds.begin(), seeds.end(), darker);

    // The watershed from the seeds.
    SpotSplit split;
    split.spotOf.assign(count, -1);
    split.spots = static_cast<int>(seeds.size());
    using Entry = std::pair<float, std::size_t>;
    // A min-queue on (contrast, index): the flood always grows from the darkest pixel on its
    // front.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> flood;
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        split.spotOf[seeds[s]] = static_cast<int>(s);
        flood.push({patch.contrast[seeds[s]], seeds[s]});
    }
    while (!flood.empty()) {
        const std::size_t p = flood.top().second;
        flood.pop();
        const int i = static_cast<int>(p % patch.width), j = static_cast<int>(p / patch.width);
        for (const auto& step : neighbourSteps) {
            const int ni = i + step[0], nj = j + step[1];
            if (!patch.holds(ni, nj))
                continue;
            const std::size_t q = static_cast<std::size_t>(nj) * patch.width + ni;
            // A pixel is labelled when it is first pushed, so it enters the queue once and keeps
            // the first label to reach it. Pixels that holds rejects are neither labelled nor
            // crossed.
            if (split.spotOf[q] < 0) {
                split.spotOf[q] = split.spotOf[p];
                flood.push({patch.contrast[q], q});
            }
        }
    }
    return split;
}

} // namespace detect
