/*
 * Gathers detected spots into groups by single linkage on the sphere, classes each group and
 * numbers groups and spots for a Detection. groupIndices puts each spot's centre on the unit
 * sphere and sorts the points into cubes, so that only neighbouring cubes need comparing, and
 * merges linked pairs in a union-find. gatheredIntoGroups turns those indices into member lists,
 * sums each group's position, area and extent, and gets its class from suggestedClass through
 * pointers into the spots. The spots are moved out only after every group is built and sorted, so
 * those pointers and indices stay valid until then.
 */
#include "spot_groups.h"

#include "surface_area.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

namespace detect {

namespace {

constexpr double degree = std::numbers::pi / 180.0;
// The greatest distance between two spots' centres of a compact
// (unipolar-looking) group, and the breadth of a spot above which a compact
// group with penumbra is H rather than J.
constexpr double compactDeg = 3.0;
constexpr double largeSpotDeg = 2.5;

// Finds the root of i's set and halves the path on the way, pointing each visited entry at its
// grandparent so that later lookups run shorter.
std::size_t rootOf(std::vector<std::size_t>& parent, std::size_t i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

} // namespace

double arcBetweenDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg)
{
    // The haversine form keeps its precision for small arcs.
    const double dLat = (lat2Deg - lat1Deg) * degree, dLon = (lon2Deg - lon1Deg) * degree;
    const double h = std::pow(std::sin(0.5 * dLat), 2) +
                     std::cos(lat1Deg * degree) * std::cos(lat2Deg * degree) * std::pow(std::sin(0.5 * dLon), 2);
    // Rounding can push h a hair outside [0, 1], and the clamp keeps sqrt and asin within their
    // domains.
    return 2.0 * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0))) / degree;
}

std::vector<int> groupIndices(std::span<const DetectedSpot> spots)
{
    const std::size_t n = spots.size();
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    std::vector<double> radius(n);
    for (std::size_t i = 0; i < n; ++i)
        radius[i] = capRadiusDeg(spots[i].areaMsh);
    // The widest radius bounds how far apart two linked centres can lie: arc <= groupLinkDeg +
    // radius[a] + radius[b] <= groupLinkDeg + 2 * largest. An empty span gives 0 here and an empty
    // result.
    const double largest = n == 0 ? 0.0 : *std::max_element(radius.begin(), radius.end());

    // The spots' centres as points of the unit sphere, in cubes as wide as
    // the chord of the farthest arc that can link two spots: spots that
    // link lie in the same cube or in neighbouring ones.
    const double reachDeg = std::min(180.0, groupLinkDeg + 2.0 * largest);
    // Two points no more than reachDeg apart lie within this chord of each other, so no coordinate
    // differs by more than one cube. For example, a largest radius of 1 degree gives a reach of 6
    // degrees and a cube of 2 sin 3 degrees, about 0.105.
    const double cube = std::max(2.0 * std::sin(0.5 * reachDeg * degree), 1e-3);
    struct Point {
        double x, y, z;
    };
    std::vector<Point> points(n);
    std::map<std::array<int, 3>, std::vector<std::size_t>> cubes;
    const auto cubeOf = [cube](const Point& p) {
        return std::array<int, 3>{static_cast<int>(std::floor(p.x / cube)), static_cast<int>(std::floor(p.y / cube)),
                                  static_cast<int>(std::floor(p.z / cube))};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double lat = spots[i].position.latDeg * degree, lon = spots[i].position.cmdDeg * degree;
        points[i] = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
        cubes[cubeOf(points[i])].push_back(i);
    }
    for (std::size_t a = 0; a < n; ++a) {
        const std::array<int, 3> home = cubeOf(points[a]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto found = cubes.find({home[0] + dx, home[1] + dy, home[2] + dz});
                    if (found == cubes.end())
                        continue;
                    for (const std::size_t b : found->second) {
                        // Each pair is tested once, from its lower index, and this also skips a
                        // spot meeting itself in its home cube.
                        if (b <= a)
                            continue;
                        const measure::SpotPosition& pa = spots[a].position;
                        const measure::SpotPosition& pb = spots[b].position;
                        // The gap is measured between edges, not centres: two spots of radius 1
                        // degree whose centres lie 5.5 degrees apart have a gap of 3.5 and link.
                        // The gap goes negative when the patches overlap.
                        const double gap =
                            arcBetweenDeg(pa.latDeg, pa.cmdDeg, pb.latDeg, pb.cmdDeg) - radius[a] - radius[b];
                        if (gap > groupLinkDeg)
                            continue;
                        const std::size_t ra = rootOf(parent, a), rb = rootOf(parent, b);
                        // Hanging the larger root under the smaller keeps each root the smallest
                        // index of its set.
                        if (ra != rb)
                            parent[std::max(ra, rb)] = std::min(ra, rb);
                    }
                }
    }
    std::vector<int> index(n, -1);
    std::vector<int> ofRoot(n, -1);
    int groups = 0;
    // Spots are visited in input order, so each group gets its number when its first spot is met:
    // roots 0, 3, 0, 3 give indices 0, 1, 0, 1.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t root = rootOf(parent, i);
        if (ofRoot[root] < 0)
            ofRoot[root] = groups++;
        index[i] = ofRoot[root];
    }
    return index;
}

// A single spot has widest 0 and reads as compact. An empty span returns A before front() is
// reached.
char suggestedClass(std::span<const DetectedSpot* const> spots, double extentDeg)
{
    double widest = 0.0;
    // Only whether it exceeds compactDeg matters.
    for (std::size_t a = 0; a < spots.size() && widest <= compactDeg; ++a)
        for (std::size_t b = a + 1; b < spots.size() && widest <= compactDeg; ++b)
            widest = std::max(widest, arcBetweenDeg(spots[a]->position.latDeg, spots[a]->position.cmdDeg,
                                                    spots[b]->position.latDeg, spots[b]->position.cmdDeg));
    const bool anyPenumbra = std::any_of(spots.begin(), spots.end(), [](const DetectedSpot* s) { return s->penumbra; });
    if (widest <= compactDeg) {
        if (!anyPenumbra)
            return 'A';
        double largest = 0.0;
        for (const DetectedSpot* s : spots)
            if (s->penumbra)
                largest = std::max(largest, s->areaMsh);
        return 2.0 * capRadiusDeg(largest) > largeSpotDeg ? 'H' : 'J';
    }
    if (!anyPenumbra)
        return 'B';
    // East is the smaller central-meridian distance. The midpoint of the centres' span splits the
    // group: centres at -5, 0 and 7 give a middle of 1, and penumbra at -5 and at 7 fills both
    // ends, so the extent chooses among D, E and F (12 gives E).
    double east = spots.front()->position.cmdDeg, west = east;
    for (const DetectedSpot* s : spots) {
        east = std::min(east, s->position.cmdDeg);
        west = std::max(west, s->position.cmdDeg);
    }
    const double middle = 0.5 * (east + west);
    bool eastEnd = false, westEnd = false;
    for (const DetectedSpot* s : spots)
        if (s->penumbra)
            (s->position.cmdDeg < middle ? eastEnd : westEnd) = true;
    if (!eastEnd || !westEnd)
        return 'C';
    return extentDeg <= 10.0 ? 'D' : extentDeg <= 15.0 ? 'E' : 'F';
}

Detection gatheredIntoGroups(std::vector<DetectedSpot> found)
{
    Detection detection;
    const std::vector<int> index = groupIndices(found);
    // The indices run densely from 0, so the largest plus one is the count, and every group gets
    // at least one spot, which keeps the divisions by spots.size() from dividing by zero.
    const int groupCount = index.empty() ? 0 : *std::max_element(index.begin(), index.end()) + 1;
    if (groupCount > measure::maxGroupNumber) {
        detection.overwhelmed = true;
        return detection;
    }
    std::vector<std::vector<std::size_t>> members(static_cast<std::size_t>(groupCount));
    for (std::size_t s = 0; s < found.size(); ++s)
        members[static_cast<std::size_t>(index[s])].push_back(s);
    const auto eastToWest = [&found](std::size_t a, std::size_t b) {
        return found[a].position.cmdDeg < found[b].position.cmdDeg;
    };
    std::vector<DetectedGroup> groups;
    for (std::vector<std::size_t>& spots : members) {
        std::sort(spots.begin(), spots.end(), eastToWest);
        DetectedGroup group;
        double east = 180.0, west = -180.0;
        std::vector<const DetectedSpot*> of;
        for (const std::size_t s : spots) {
            const DetectedSpot& spot = found[s];
            group.latDeg += spot.position.latDeg;
            group.cmdDeg += spot.position.cmdDeg;
            group.areaMsh += spot.areaMsh;
            east = std::min(east, spot.eastmostDeg);
            west = std::max(west, spot.westmostDeg);
            of.push_back(&spot);
        }
        group.latDeg /= static_cast<double>(spots.size());
        group.cmdDeg /= static_cast<double>(spots.size());
        group.extentDeg = std::max(0.0, west - east);
        // `of` points into found, which must not be moved before this call.
        group.zurichClass = suggestedClass(of, group.extentDeg);
        group.spots = spots; // indices into `found` until they are moved
        groups.push_back(std::move(group));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const DetectedGroup& a, const DetectedGroup& b) { return a.cmdDeg < b.cmdDeg; });
    for (DetectedGroup& group : groups) {
        group.number = static_cast<int>(detection.groups.size()) + 1;
        // Each spot is moved into detection.spots in group order, and its entry in group.spots is
        // rewritten from its index in found to its new position. Its group number is set before
        // the move, so the number goes with it.
        for (std::size_t& s : group.spots) {
            found[s].group = group.number;
            detection.spots.push_back(std::move(found[s]));
            s = detection.spots.size() - 1;
        }
        detection.groups.push_back(std::move(group));
    }
    return detection;
}

} // namespace detect
