#include "detection.h"

namespace detect {

measure::Group proposedGroup(const Detection& detection, const DetectedGroup& group, int number)
{
    measure::Group g{number, {}, group.zurichClass};
    for (const std::size_t s : group.spots)
        g.spots.emplace_back(detection.spots[s].centre, detection.spots[s].areaMsh);
    return g;
}

measure::Measurement proposedMeasurement(const Detection& detection)
{
    measure::Measurement measurement;
    for (const DetectedGroup& group : detection.groups)
        measurement.apply(measure::InsertGroup{proposedGroup(detection, group, group.number)});
    return measurement;
}

} // namespace detect
