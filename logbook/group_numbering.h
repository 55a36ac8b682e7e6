#pragma once

// The numbers of an observation's groups as the log follows them from day
// to day: what is proposed for each group before it is written (the same
// group as one seen in the last days, a new one, or one coming back after a
// rotation), and the writing of an observation whose groups carry the
// numbers chosen, each joining the identity of the group it continues.

#include "group_matching.h"
#include "logbook_store.h"
#include "observation.h"

#include <cstdint>
#include <vector>

namespace logbook {

// What is proposed for one group of an observation:
//   proposal   the number, New / Match / Return, the earlier group's number
//              and the distance (tracking::NumberProposal)
//   earlierId  the log's identity of the earlier group: the group a Match
//              continues, or the one a Return may be the return of; 0 for
//              New
struct GroupNumber {
    tracking::NumberProposal proposal;
    std::int64_t earlierId = 0;
};

// Proposes a number for each of an observation's groups.
//
// Given:
//   log          Logbook           the log the observation is to be written to
//   observation  Observation       its instant and groups (latitude and CMD);
//                                  the rest is not looked at
//   settings     MatchingSettings  the limit of matching, the days looked
//                                  back and the rotation law
//
// Returned (function value):
//   one proposal for each of the observation's groups, in their order.
//
// Notes:
// 1) The groups are matched (tracking::proposeNumbers) against the log's
//    groups seen before the instant (Logbook::knownGroupsBefore), each from
//    its latest observation; new groups take numbers from
//    Logbook::nextGroupNumber on.
// 2) A picture the log holds already (by its SHA-256) keeps its groups'
//    numbers: a group that no earlier day explains takes the number of the
//    group of the picture's observation in the log within the limit of it
//    (nearest first), as New or as the Return it was written as, so that
//    writing the picture again keeps every identity.
//
// Throws LogbookError as the log's queries do, and std::invalid_argument
// for a group whose latitude or CMD is out of range.
std::vector<GroupNumber> proposeGroupNumbers(Logbook& log, const Observation& observation,
                                             const tracking::MatchingSettings& settings = {});

// Gives the observation's groups the proposed numbers, and to a Return the
// identity of the group it comes back from (GroupDay::returnsFrom). The
// proposals are proposeGroupNumbers's for these groups, in their order.
void applyGroupNumbers(Observation& observation, const std::vector<GroupNumber>& numbers);

// Writes an observation whose groups carry their numbers (proposed, or
// changed by the observer) and returns what was written.
//
// Notes:
// 1) A group whose number is that of a group seen in the settings'
//    lookback days before the instant, or of a group of the same picture's
//    observation in the log, joins that group's identity (a match; its own
//    returnsFrom is then the identity's and is not looked at). Any other
//    group gets an identity of its own under its number, linked to the
//    group of its returnsFrom when that is given (a return).
// 2) A picture's measurement is written by Logbook::writePicture (again:
//    its observation is updated, with the same identities); a count typed
//    by hand by Logbook::add.
//
// Throws LogbookError as those do.
PictureWrite writeNumberedObservation(Logbook& log, Observation observation,
                                      const tracking::MatchingSettings& settings = {});

} // namespace logbook
