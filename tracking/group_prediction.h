#pragma once

// Where the groups of the last days are expected at an instant: the marks
// drawn over a picture for the groups seen before it, and the lines of
// `sun-log predict`.

#include "differential_rotation.h"
#include "known_group.h"

#include <span>
#include <vector>

namespace tracking {

// A group of an earlier day at the instant asked for:
//   number  the group's number
//   at      its latitude, CMD, Carrington longitude and visibility from the
//           Earth at that instant, rotated from its latest sighting
//   seen    the instant of that sighting
struct PredictedGroup {
    int number = 0;
    ephemeris::RotatedFeature at;
    ephemeris::UtcInstant seen;
};

// The groups last seen within the days before an instant, where they are
// then.
//
// Given:
//   groups  KnownGroup   the log's groups with their latest sightings
//   at      UtcInstant   the instant, UTC
//   days    double       how far back: groups last seen more than 0 and at
//                        most this many days before `at`
//   law     RotationLaw  the rotation (ephemeris::rotateFeature)
//
// Returned (function value):
//   those groups in the order of their numbers (a group behind the limb
//   too, with at.visible false); a group with a latitude or CMD out of range
//   is left out.
//
// Throws ephemeris::EphemerisError for an instant that ERFA refuses.
std::vector<PredictedGroup> predictGroups(std::span<const KnownGroup> groups, const ephemeris::UtcInstant& at,
                                          double days,
                                          ephemeris::RotationLaw law = ephemeris::RotationLaw::NewtonNunn);

} // namespace tracking
