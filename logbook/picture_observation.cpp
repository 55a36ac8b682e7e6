/*
 * Builds a log observation from a measured picture. It takes the picture's instant and SHA-256
 * from the record, the observer's details as given, the hemisphere counts from measure::dayCounts
 * with the picture's view, and one GroupDay for each group that measure::groupPosition can place
 * on the disk.
 */
#include "picture_observation.h"

#include "day_counts.h"
#include "group_position.h"
#include "location_text.h"

namespace logbook {

Observation pictureObservation(const measure::MeasurementRecord& record, const measure::SunInPicture& sun,
                               const ObservationDetails& details)
{
    Observation o;
    o.utc = record.time;
    o.observer = details.observer;
    o.instrument = details.instrument;
    o.seeing = details.seeing;
    o.notes = details.notes;
    o.source = Source::picture;
    o.pictureSha256 = record.pictureSha256;
    const measure::DayCounts counts = measure::dayCounts(record.measurement, sun.view);
    // Only the four hemisphere counts are copied into the observation; the totals g, f and R that
    // dayCounts also fills are not taken from it.
    o.counts = {counts.gNorth, counts.gSouth, counts.fNorth, counts.fSouth};
    for (const measure::Group& group : record.measurement.groups()) {
        const std::optional<measure::GroupPosition> position = measure::groupPosition(sun, group);
        // A group none of whose spots lies on the disk gets no GroupDay; a placed group's area and
        // class stay unset.
        if (!position)
            continue;
        GroupDay day;
        day.number = group.number;
        day.latDeg = position->latDeg;
        day.cmdDeg = position->cmdDeg;
        day.carringtonDeg = position->carringtonDeg;
        day.location = measure::locationText(position->latDeg, position->cmdDeg);
        day.spots = position->spotsOnDisk;
        o.groups.push_back(day);
    }
    return o;
}

} // namespace logbook
