#pragma once

// Spots gathered into groups by their distance on the Sun, and the Zurich
// class that each group's look in white light suggests.

#include "detection.h"

#include <span>
#include <vector>

namespace detect {

// How far apart on the Sun two spots may lie and still belong to one group:
// the gap between their edges (each spot taken as a round patch of its area
// about its centre), degrees of heliographic arc.
inline constexpr double groupLinkDeg = 4.0;

// The spots that belong together: each spot joins every group that has a
// spot within groupLinkDeg of its edge (single linkage), so that a group is
// a chain of spots each near the next. The groups' indices, one for each
// spot in the order of `spots`, numbered from 0 in the order of each
// group's first spot.
std::vector<int> groupIndices(std::span<const DetectedSpot> spots);

// The suggested Zurich class of a group (see zurichClasses in detection.h)
// from its spots and its longitudinal extent in degrees:
//   compact (no two spots' centres more than 3 degrees apart on the Sun):
//     J or H, by the breadth of its largest spot with penumbra (H beyond
//     2.5 degrees), or A without penumbra;
//   spread out: B without penumbra; D, E or F when both halves of the
//     group's span of longitude (of the spots' centres) hold a spot with
//     penumbra, by the extent (up to 10, up to 15, beyond); C otherwise.
// Nothing but the picture is known: a bipolar group whose halves cannot be
// told apart in white light reads as one of these by its shape alone.
char suggestedClass(std::span<const DetectedSpot* const> spots, double extentDeg);

// The spots gathered into groups (groupIndices), each with its area, its
// extent, its mean position and its suggested class; the groups numbered
// from 1 east to west (by their mean longitude from the central meridian),
// each group's spots ordered east to west, and every spot given its group's
// number. The detection is marked overwhelmed, and holds nothing, when the
// groups are more than a measurement can number (measure::maxGroupNumber).
Detection gatheredIntoGroups(std::vector<DetectedSpot> spots);

// The angle at the Sun's centre between two heliographic positions,
// degrees.
double arcBetweenDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

} // namespace detect
