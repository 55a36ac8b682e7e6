#include "detection.h"

namespace detect {

measure::Measurement proposedMeasurement(const Detection& detection)
{
    measure::Measurement measurement;
    for (const DetectedGroup& group : detection.groups) {
        measure::Group g{group.number, {}};
        for (const std::size_t s : group.spots)
            g.spots.push_back(detection.spots[s].centre);
        measurement.apply(measure::InsertGroup{g});
    }
    return measurement;
}

} // namespace detect
