#pragma once

// What the log accepts, checked before anything is written, so that a
// refused observation changes nothing. The message names the field, in
// Czech, as the window and sun-log label it.

#include "observation.h"
#include "sun_orientation.h"

#include <optional>
#include <string>

namespace logbook {

// The years an observation may lie in: those the ephemeris vouches for.
inline constexpr int firstYear = 1950;
inline constexpr int lastYear = 2100;

// Bounds of the counts of one hemisphere (far above any day on record) and
// of the texts, in bytes.
inline constexpr int maxGroups = 999;
inline constexpr int maxSpots = 9999;
inline constexpr std::size_t maxObserverBytes = 32;
inline constexpr std::size_t maxTextBytes = 2000;

// What is wrong with an observation, or nothing when the log takes it:
//   the instant    exists (a 60th second only at the end of a day with a
//                  leap second), lies in firstYear to lastYear and not after
//                  `now`
//   the observer   at most maxObserverBytes, without blanks or control
//                  characters
//   texts          valid UTF-8, without control characters, instrument and
//                  notes at most maxTextBytes
//   the seeing     klid and ostrost 1 to 5, the AAVSO letter E, G, F or P
//   the counts     0 to maxGroups groups and 0 to maxSpots spots a
//                  hemisphere; in each hemisphere at least as many spots as
//                  groups (a group has a spot), and no spots without a group
//   the source     a picture's SHA-256 of 64 lowercase hexadecimal digits
//                  exactly when it came from a picture
//   the groups     each with a number 1 to 9999 (each once), a position on
//                  the Sun in range, its location as its latitude and CMD
//                  give it, at least one spot, an area of 0 or more and a
//                  class of 1 to 3 letters where given; and, when there are
//                  groups, as many in each hemisphere (a latitude of 0 is
//                  northern) with as many spots as the counts say, so that
//                  the hemispheres add up
std::optional<std::string> observationProblem(const Observation& observation, const ephemeris::UtcInstant& now);

// The same against the current time of the system clock.
std::optional<std::string> observationProblem(const Observation& observation);

// The current instant of the system clock, in UTC, whole seconds.
ephemeris::UtcInstant currentUtc();

// Whether a text is valid UTF-8 (no overlong forms, no surrogates, nothing
// past U+10FFFF).
bool validUtf8(const std::string& text);

} // namespace logbook
