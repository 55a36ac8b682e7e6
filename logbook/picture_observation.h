#pragma once

// A picture's measurement as an observation of the log: what "Zapsat do
// deníku" of the picture window writes. Writing the same picture again
// updates its observation (Logbook::writePicture), found by the picture's
// SHA-256.

#include "measurement_file.h"
#include "observation.h"
#include "spot_position.h"

namespace logbook {

// What the observer adds to a measurement: who, with what, in what seeing,
// and notes. The window remembers the observer and the instrument.
struct ObservationDetails {
    std::string observer;
    std::string instrument;
    Seeing seeing;
    std::string notes;
};

// The observation of a measured picture:
//   utc            the picture's instant (record.time)
//   counts         by hemisphere, as measure::dayCounts counts them with the
//                  picture's view
//   groups         each group with a spot on the disk, in the order of their
//                  numbers: its number, its position (measure::groupPosition),
//                  location and spots on the disk; new to the log (groupId 0),
//                  without area or class
//   source         picture, with record.pictureSha256
// and the details as given. The result is not checked here: the log checks
// it when it is written.
Observation pictureObservation(const measure::MeasurementRecord& record, const measure::SunInPicture& sun,
                               const ObservationDetails& details);

} // namespace logbook
