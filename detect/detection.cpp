/*
 * Turns the detector's proposals into the measurement's own form. Each group's spot centres become
 * a measure::Group, and proposedMeasurement inserts one per detected group under that group's
 * number, in the order of Detection::groups.
 */
#include "detection.h"

namespace detect {

measure::Group proposedGroup(const Detection& detection, const DetectedGroup& group, int number)
{
    measure::Group g{number, {}};
    for (const std::size_t s : group.spots)
        g.spots.push_back(detection.spots[s].centre);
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
