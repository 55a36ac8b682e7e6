#pragma once

// The numbers proposed for the groups measured at one instant: each group is
// matched to a group of the previous days rotated to that instant, keeping
// its number, or may be one coming back after a rotation, or is new.

#include "differential_rotation.h"
#include "known_group.h"

#include <span>
#include <vector>

namespace tracking {

// A group measured today, at the observation's instant (degrees, as in
// GroupSighting).
struct GroupPosition {
    double latDeg = 0.0;
    double cmdDeg = 0.0;
};

// The groups of one observation: a picture or a count at the eyepiece.
struct Observation {
    ephemeris::UtcInstant instant;
    std::vector<GroupPosition> groups;
};

// How groups are matched:
//   limitDeg      the greatest heliographic distance (degrees, the angle at
//                 the Sun's centre) between a group and an earlier group
//                 rotated to its instant for the two to be one group
//   lookbackDays  how far back earlier groups are matched: those last seen
//                 more than 0 and at most this many days before (1 to 5 as
//                 the observer chooses)
//   law           the rotation that carries earlier groups to the instant
// The limit of matching the observer is offered first, the networks' 5
// degrees; the one definition of it.
inline constexpr double defaultMatchingLimitDeg = 5.0;

struct MatchingSettings {
    double limitDeg = defaultMatchingLimitDeg;
    double lookbackDays = 5.0;
    ephemeris::RotationLaw law = ephemeris::RotationLaw::NewtonNunn;
};

// A group comes back after a rotation, as the networks take it, when it
// lies within returnLongitudeDeg of Carrington longitude and
// returnLatitudeDeg of latitude of a group last seen returnFromDays to
// returnToDays days before.
inline constexpr double returnLongitudeDeg = 10.0;
inline constexpr double returnLatitudeDeg = 5.0;
inline constexpr double returnFromDays = 20.0;
inline constexpr double returnToDays = 35.0;

// What is proposed for one of the observation's groups:
//   New     a number of its own, the next free one
//   Match   the number of the earlier group `earlier`, at `distanceDeg`
//           (heliographic distance from that group rotated to the instant)
//   Return  "možný návrat skupiny N": a new number, linked to the group
//           `earlier` it may be the return of, at `distanceDeg` from that
//           group's last position in Carrington longitude and latitude
enum class ProposalKind { New, Match, Return };

struct NumberProposal {
    int number = 0;
    ProposalKind kind = ProposalKind::New;
    int earlier = 0;          // Match and Return; 0 for New
    double distanceDeg = 0.0; // Match and Return; 0 for New
};

// The angle at the Sun's centre between two points given by latitude and
// longitude from one meridian (degrees in, degrees out, 0 to 180), exact
// for near and far points alike.
double heliographicDistanceDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

// Proposes a number for each of an observation's groups.
//
// Given:
//   today        Observation  the groups measured at one instant
//   earlier      KnownGroup   the log's groups with their latest sightings;
//                             those outside the matching and return windows,
//                             or sighted at or after today's instant, are
//                             passed over
//   firstFree    int          the number for the first new group, 1 to
//                             maxGroupNumber: the one after the log's latest
//                             new group; further new groups take the numbers
//                             after it
//   settings     MatchingSettings
//
// Returned (function value):
//   one proposal for each of today's groups, in their order.
//
// Notes:
// 1) Each earlier group within the lookback is rotated from its sighting to
//    today's instant (ephemeris::rotateFeature). The pairs of a group of
//    today and an earlier group not more than settings.limitDeg apart are
//    taken nearest first: a pair whose group of today or earlier group is
//    already taken is passed over. So each earlier group gives its number to
//    at most one group of today, and two groups that drifted close do not
//    swap numbers because of the order in which they are listed. Of pairs
//    equally near, the lower earlier number, then the earlier of today's
//    groups, comes first.
// 2) A group of today left unmatched is then compared with the groups last
//    seen returnFromDays to returnToDays before, by Carrington longitude
//    and latitude (neither rotated: a returning group is looked for where
//    it was on the Sun), and such pairs are taken nearest first in the same
//    way. The distance is the angle between the two positions on a sphere
//    of Carrington longitude and latitude.
// 3) New and returning groups take firstFree, firstFree + 1, ... in the
//    order of today's groups, after maxGroupNumber again 1.
// 4) An earlier group with a latitude or CMD out of range is passed over.
//
// Throws std::invalid_argument for a group of today with a latitude or CMD
// out of range (or not a number), or firstFree out of range, and ephemeris::EphemerisError for an
// instant that ERFA refuses.
std::vector<NumberProposal> proposeNumbers(const Observation& today, std::span<const KnownGroup> earlier, int firstFree,
                                           const MatchingSettings& settings = {});

} // namespace tracking
