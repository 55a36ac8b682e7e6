/*
 * Counts groups and spots for each hemisphere from a measurement, placing each group by the sum of
 * its placed spots' latitudes, and then derives the totals and R.
 */
#include "day_counts.h"

#include <optional>

namespace measure {

DayCounts dayCounts(const Measurement& measurement, const image::PictureView& view)
{
    DayCounts counts;
    for (const Group& group : measurement.groups()) {
        int spots = 0;
        double latitudes = 0.0;
        for (const image::PicturePoint& spot : group.spots)
            if (const std::optional<image::Heliographic> h = image::heliographicAt(view, spot)) {
                ++spots;
                latitudes += h->latDeg;
            }
        // A group with no placed spot adds to no count. Otherwise, for example, latitudes +3 and
        // −5 sum to −2, so the group and both of its spots count south.
        if (spots == 0)
            continue;
        // The sign of the mean is that of the sum.
        const bool north = latitudes >= 0.0;
        (north ? counts.gNorth : counts.gSouth) += 1;
        (north ? counts.fNorth : counts.fSouth) += spots;
    }
    counts.g = counts.gNorth + counts.gSouth;
    counts.f = counts.fNorth + counts.fSouth;
    // For example, g = 3 and f = 12 give R = 10·3 + 12 = 42.
    counts.r = 10 * counts.g + counts.f;
    return counts;
}

} // namespace measure
