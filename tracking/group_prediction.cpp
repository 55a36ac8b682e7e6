/*
 * Rotates each group last seen within the given days to an instant and returns the groups sorted
 * by number. One SunFrames cache serves every sighting, so groups that share an instant compute
 * its frame once.
 */
#include "group_prediction.h"

#include "sun_frames.h"

#include <algorithm>

namespace tracking {

std::vector<PredictedGroup> predictGroups(std::span<const KnownGroup> groups, const ephemeris::UtcInstant& at,
                                          double days, ephemeris::RotationLaw law)
{
    SunFrames frames;
    const ephemeris::SunFrame& now = frames.frame(at);
    std::vector<PredictedGroup> predicted;
    for (const KnownGroup& group : groups) {
        const double age = now.ttDays - frames.ttDays(group.last.instant);
        // A group seen at or after the instant, or more than `days` before it, is passed over.
        if (!(age > 0.0 && age <= days))
            continue;
        const auto rotated = ephemeris::rotateFeature(frames.frame(group.last.instant), group.last.latDeg,
                                                      group.last.cmdDeg, now, law);
        // A group whose rotation gives no result is left out.
        if (rotated)
            predicted.push_back({group.number, *rotated, group.last.instant});
    }
    // stable_sort keeps the input order of groups that share a number.
    std::stable_sort(predicted.begin(), predicted.end(),
                     [](const PredictedGroup& a, const PredictedGroup& b) { return a.number < b.number; });
    return predicted;
}

} // namespace tracking
