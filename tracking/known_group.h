#pragma once

// The groups of sunspots that the observer's log keeps from day to day, as
// the following of groups takes them.

#include "sun_orientation.h"

namespace tracking {

// Where a group was seen at an instant, as measured on the disk:
//   instant  the instant of the observation, UTC
//   latDeg   heliographic latitude, -90 to 90, positive north
//   cmdDeg   longitude from the central meridian, -180 to 180, positive west
struct GroupSighting {
    ephemeris::UtcInstant instant;
    double latDeg = 0.0;
    double cmdDeg = 0.0;
};

// Group numbers run from 1 to this and then start at 1 again, as the
// networks' numbers do.
inline constexpr int maxGroupNumber = 9999;

// A group of the log: its number (1 to maxGroupNumber, one for the group's whole
// passage) and its latest sighting, from which its place on later days is
// predicted.
struct KnownGroup {
    int number = 1;
    GroupSighting last;
};

} // namespace tracking
