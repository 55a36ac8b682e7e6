/*
 * Finds the disk's dark pixels in one pass over the rows, then joins them into regions. darkPixels
 * divides each row by the quiet Sun's expected row and smooths the contrast over a rolling window
 * of three rows. Each stretch at or below the threshold becomes a Run, and its contrasts go into
 * one shared array. connectedRegions joins runs of adjacent rows that touch by a side or a corner
 * through union-find. It then gathers each set into a DarkRegion with its pixel count, darkest
 * contrast and bounds.
 */
#include "dark_regions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace detect {

DarkPixels darkPixels(const image::PictureBrightness& picture, const QuietSun& quiet, float threshold, bool smooth,
                      std::size_t mostPixels)
{
    DarkPixels dark;
    const int x0 = quiet.firstColumn(), x1 = quiet.lastColumn();
    const int y0 = quiet.firstRow(), y1 = quiet.lastRow();
    // An empty reach gives no runs and no overflow.
    if (x0 > x1 || y0 > y1)
        return dark;
    const int columns = x1 - x0 + 1;

    // Three rows of contrast smoothed along the row, one pixel of quiet Sun
    // padded at each end; row y's in slot y % 3. Unsmoothed, the weights
    // are 0 1 0.
    const float side = smooth ? 0.25f : 0.0f, middle = smooth ? 0.5f : 1.0f;
    std::vector<float> scratch(static_cast<std::size_t>(picture.width()));
    std::vector<float> expected(static_cast<std::size_t>(columns));
    std::vector<float> contrast(static_cast<std::size_t>(columns) + 2);
    // Slots start as quiet Sun (contrast 1) and not inside, so rows beyond the reach weigh as
    // quiet Sun in the vertical smoothing.
    std::vector<std::vector<float>> along(3, std::vector<float>(static_cast<std::size_t>(columns), 1.0f));
    std::vector<std::vector<unsigned char>> inside(3, std::vector<unsigned char>(static_cast<std::size_t>(columns), 0));
    const auto smoothRow = [&](int y) {
        // Adding 3 keeps the slot non-negative for y0 - 1 when y0 is 0: (-1 + 3) % 3 = 2.
        std::vector<float>& out = along[static_cast<std::size_t>((y + 3) % 3)];
        std::vector<unsigned char>& in = inside[static_cast<std::size_t>((y + 3) % 3)];
        if (y < y0 || y > y1) {
            std::fill(out.begin(), out.end(), 1.0f);
            std::fill(in.begin(), in.end(), 0);
            return;
        }
        quiet.expectedRow(y, expected.data());
        const float* row = picture.row(y, scratch.data()) + x0;
        contrast.front() = contrast.back() = 1.0f;
        for (int i = 0; i < columns; ++i) {
            // A pixel with no expected brightness counts as contrast 1 and as outside; NaN or
            // infinite ratios also become 1.
            const float c = expected[i] > 0.0f ? row[i] / expected[i] : 1.0f;
            in[i] = expected[i] > 0.0f;
            contrast[i + 1] = std::isfinite(c) ? c : 1.0f;
        }
        for (int i = 0; i < columns; ++i)
            out[i] = side * contrast[i] + middle * contrast[i + 1] + side * contrast[i + 2];
    };

    // Primes the slots of rows y0 - 1 and y0, so that each pass, after smoothing y + 1, holds all
    // three rows it needs.
    smoothRow(y0 - 1);
    smoothRow(y0);
    for (int y = y0; y <= y1; ++y) {
        smoothRow(y + 1);
        // For y = 4 the slots are above 0, here 1 and below 2, the rows 3, 4 and 5 modulo 3.
        const std::vector<float>& above = along[static_cast<std::size_t>((y + 2) % 3)];
        const std::vector<float>& here = along[static_cast<std::size_t>((y + 3) % 3)];
        const std::vector<float>& below = along[static_cast<std::size_t>((y + 1) % 3)];
        const std::vector<unsigned char>& in = inside[static_cast<std::size_t>((y + 3) % 3)];
        int start = -1;
        // Going one past the last column closes a run that reaches the row's end.
        for (int i = 0; i <= columns; ++i) {
            const bool isDark = i < columns && in[i] && side * above[i] + middle * here[i] + side * below[i] <= threshold;
            if (isDark && start < 0) {
                start = i;
            } else if (!isDark && start >= 0) {
                // Checked before storing: with mostPixels 100, 98 stored and a run of 3, 101 > 100
                // stops the pass and keeps only the runs already found.
                if (dark.contrast.size() + static_cast<std::size_t>(i - start) > mostPixels) {
                    dark.overflowed = true;
                    return dark;
                }
                // first is the contrast array's size before this run's values are appended.
                dark.runs.push_back({y, x0 + start, x0 + i - 1, dark.contrast.size()});
                for (int k = start; k < i; ++k)
                    dark.contrast.push_back(side * above[k] + middle * here[k] + side * below[k]);
                start = -1;
            }
        }
    }
    return dark;
}

namespace {

// Union-find over the runs.
std::size_t rootOf(std::vector<std::size_t>& parent, std::size_t i)
{
    while (parent[i] != i) {
        // Path halving: each step points a node at its grandparent, shortening later searches.
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

} // namespace

std::vector<DarkRegion> connectedRegions(const DarkPixels& dark)
{
    const std::vector<Run>& runs = dark.runs;
    std::vector<std::size_t> parent(runs.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    // The runs of the row above the current one: [above, aboveEnd).
    std::size_t above = 0, aboveEnd = 0;
    for (std::size_t i = 0; i < runs.size();) {
        const int y = runs[i].y;
        std::size_t rowEnd = i;
        while (rowEnd < runs.size() && runs[rowEnd].y == y)
            ++rowEnd;
        // With no earlier row, or one that is not exactly y - 1, the range above is emptied.
        if (aboveEnd == 0 || runs[above].y != y - 1)
            above = aboveEnd = i; // no row just above
        std::size_t a = above;
        for (std::size_t k = i; k < rowEnd; ++k) {
            // Runs of the row above that touch this one, a corner included.
            while (a < aboveEnd && runs[a].x1 < runs[k].x0 - 1)
                ++a;
            for (std::size_t b = a; b < aboveEnd && runs[b].x0 <= runs[k].x1 + 1; ++b) {
                const std::size_t ra = rootOf(parent, b), rk = rootOf(parent, k);
                if (ra != rk)
                    parent[std::max(ra, rk)] = std::min(ra, rk);
            }
        }
        above = i;
        aboveEnd = rowEnd;
        i = rowEnd;
    }

    std::vector<DarkRegion> regions;
    std::vector<std::size_t> regionOf(runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const std::size_t root = rootOf(parent, k);
        const Run& run = runs[k];
        if (root == k) {
            regionOf[k] = regions.size();
            // darkest starts at 1 and y0 at the first run's row; the lines below widen the rest.
            regions.push_back({{}, 1.0f, 0, run.x0, run.y, run.x1, run.y});
        } else {
            regionOf[k] = regionOf[root];
        }
        DarkRegion& region = regions[regionOf[k]];
        region.runs.push_back(k);
        const std::size_t length = static_cast<std::size_t>(run.x1 - run.x0 + 1);
        region.pixels += length;
        const auto first = dark.contrast.begin() + static_cast<std::ptrdiff_t>(run.first);
        region.darkest = std::min(region.darkest, *std::min_element(first, first + static_cast<std::ptrdiff_t>(length)));
        region.x0 = std::min(region.x0, run.x0);
        region.x1 = std::max(region.x1, run.x1);
        // Runs come in row order, so the last run seen gives the bottom row.
        region.y1 = run.y;
    }
    return regions;
}

} // namespace detect
