#pragma once

// The detector's groups one by one, as the picture window offers them to
// the observer: each proposal holds its own spots, so that it can be
// accepted, rejected or brought back by an undo whatever else was found
// since.

#include "detection.h"

#include <vector>

namespace detect {

struct Proposal {
    // The group as found, its `spots` indexing this proposal's own spots
    // (0 to spots.size() - 1, east to west); its number is the one it would
    // take in the measurement.
    DetectedGroup group;
    std::vector<DetectedSpot> spots;
};

// The groups of a detection as proposals, numbered for a measurement that
// holds `measurement`'s groups: a measurement without groups takes the
// detection's own numbers (1 on, east to west), one with groups the numbers
// after its highest, in the same order (the lowest free ones past
// measure::maxGroupNumber). A group any of whose spots' outlines holds a
// spot of the measurement is left out: it is measured already, and a
// second search does not propose it again. Groups beyond the free numbers
// are left out.
std::vector<Proposal> proposalsFor(const Detection& detection, const measure::Measurement& measurement);

// The proposal as the measurement's group `number`: its spots' centres in
// their order with their areas, and its suggested class.
measure::Group acceptedGroup(const Proposal& proposal, int number);

// The edits that accept proposals in turn, each as a group of its own:
// under its number where that is free, else under the next free one
// (measure::Measurement::nextGroupNumber), as clicks would number it. A
// proposal that finds no number left is not accepted.
std::vector<measure::Edit> acceptingEdits(const measure::Measurement& measurement,
                                          const std::vector<const Proposal*>& proposals);

// The edits that put a proposal's spots, with their areas, after the last
// spot of the measurement's group `group` (which keeps its class).
std::vector<measure::Edit> acceptingInto(const measure::Measurement& measurement, const Proposal& proposal, int group);

} // namespace detect
