/*
 * Lists the meridians a grid draws, stepping from -90 to 90 degrees or moving each Carrington
 * longitude onto the visible hemisphere, and checks a spacing against the allowed set.
 */
#include "grid_lines.h"

#include <algorithm>
#include <cmath>

namespace grid {

std::vector<GridMeridian> meridians(const GridLines& lines, double l0Deg)
{
    std::vector<GridMeridian> result;
    const int step = lines.spacingDeg;
    if (lines.longitudes == Longitudes::FromCentralMeridian) {
        for (int lon = -90; lon <= 90; lon += step)
            result.push_back({static_cast<double>(lon), lon});
        return result;
    }
    for (int carrington = 0; carrington < 360; carrington += step) {
        long double from = static_cast<long double>(carrington) - static_cast<long double>(l0Deg);
        // std::remainder brings the difference into -180 to 180: label 350 with l0 10 gives 340,
        // hence -20, which is kept.
        from = std::remainder(from, 360.0L);
        if (std::fabs(from) <= 90.0L)
            result.push_back({static_cast<double>(from), carrington});
    }
    std::sort(result.begin(), result.end(),
              [](const GridMeridian& a, const GridMeridian& b) { return a.fromCentralDeg < b.fromCentralDeg; });
    return result;
}

bool isLineSpacing(int degrees)
{
    return std::find(lineSpacings.begin(), lineSpacings.end(), degrees) != lineSpacings.end();
}

} // namespace grid
