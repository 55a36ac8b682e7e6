#include "outline.h"

#include <cstddef>

namespace detect {

// Walks the corners of the pixel lattice with the spot on the right hand.
// Corner (ci, cj) is the top-left corner of pixel (ci, cj); headings are
// east, south, west and north (y down), and at each corner the two pixels
// ahead decide: the one ahead on the left in the spot turns left (so that
// pixels touching by a corner stay on one boundary), else the one ahead on
// the right in the spot goes straight on, else the walk turns right.
std::vector<image::PicturePoint> outlineOf(const std::function<bool(int, int)>& holds, int i, int j, int x0, int y0)
{
    constexpr int step[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // The pixels ahead on the left and on the right of a corner, for each
    // heading, as offsets from the corner's own pixel.
    constexpr int aheadLeft[4][2] = {{0, -1}, {0, 0}, {-1, 0}, {-1, -1}};
    constexpr int aheadRight[4][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};

    std::vector<image::PicturePoint> polygon;
    const auto corner = [&](int ci, int cj) { polygon.push_back({x0 + ci - 0.5, y0 + cj - 0.5}); };
    int ci = i, cj = j, heading = 0;
    corner(ci, cj);
    ci += 1;
    // Each edge of each pixel is walked at most once.
    for (std::size_t guard = 0; guard < 1u << 30; ++guard) {
        const bool left = holds(ci + aheadLeft[heading][0], cj + aheadLeft[heading][1]);
        const bool right = holds(ci + aheadRight[heading][0], cj + aheadRight[heading][1]);
        const int turn = left ? 3 : right ? 0 : 1;
        const int next = (heading + turn) % 4;
        if (ci == i && cj == j && next == 0)
            break;
        if (next != heading)
            corner(ci, cj);
        heading = next;
        ci += step[heading][0];
        cj += step[heading][1];
    }
    return polygon;
}

} // namespace detect
