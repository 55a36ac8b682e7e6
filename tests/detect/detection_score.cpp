/*
 * Scores a detector's output against the spots a picture was made with, in three passes over the
 * detections. The first ties each detection to the nearest true spot in reach and counts hits per
 * spot. The second lets only the lowest-numbered detection on a spot count as found, and every
 * other one as false. The third compares penumbra and area for found spots, then checks the
 * grouping through two maps of sets.
 */
#include "detection_score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace spotted {

namespace {

// Great-circle distance in degrees by the spherical law of cosines; the clamp stops rounding from
// pushing the cosine past ±1, where acos would give NaN.
double arcDeg(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double d = std::numbers::pi / 180.0;
    const double c = std::sin(lat1 * d) * std::sin(lat2 * d) + std::cos(lat1 * d) * std::cos(lat2 * d) * std::cos((lon1 - lon2) * d);
    return std::acos(std::clamp(c, -1.0, 1.0)) / d;
}

} // namespace

Score score(const Picture& made, const detect::Detection& detection)
{
    Score s;
    s.trueSpots = static_cast<int>(made.spots.size());
    s.detections = static_cast<int>(detection.spots.size());
    for (const Spot& spot : made.spots)
        s.trueArea += spot.areaMsh();
    // Each detection on its nearest true spot within reach.
    std::vector<int> onSpot(detection.spots.size(), -1);
    std::vector<int> hits(made.spots.size(), 0);
    for (std::size_t k = 0; k < detection.spots.size(); ++k) {
        const detect::DetectedSpot& d = detection.spots[k];
        s.foundArea += d.areaMsh;
        double nearest = 1e300;
        for (std::size_t t = 0; t < made.spots.size(); ++t) {
            const Spot& spot = made.spots[t];
            const double arc = arcDeg(d.position.latDeg, d.position.cmdDeg, spot.centre.latDeg, spot.centre.lonDeg);
            // Among true spots within reach the nearest wins, and a tie keeps the earlier spot.
            if (arc <= spot.radiusDeg() + 0.5 && arc < nearest) {
                nearest = arc;
                onSpot[k] = static_cast<int>(t);
            }
        }
        if (onSpot[k] >= 0)
            ++hits[static_cast<std::size_t>(onSpot[k])];
    }
    // Which detection counts is set by detection order, not distance: if detections 2 and 5 both
    // lie on spot 3, detection 2 is found, detection 5 is false, and hits[3] is 2, so spot 3 gives
    // no area ratio.
    std::vector<int> firstOn(made.spots.size(), -1);
    for (std::size_t k = 0; k < detection.spots.size(); ++k) {
        if (onSpot[k] < 0) {
            ++s.falseOnes;
            continue;
        }
        const std::size_t t = static_cast<std::size_t>(onSpot[k]);
        if (firstOn[t] >= 0) {
            ++s.falseOnes;
            continue;
        }
        firstOn[t] = static_cast<int>(k);
    }
    for (std::size_t t = 0; t < made.spots.size(); ++t) {
        if (firstOn[t] < 0)
            continue;
        ++s.found;
        const Spot& spot = made.spots[t];
        const detect::DetectedSpot& d = detection.spots[static_cast<std::size_t>(firstOn[t])];
        if (d.penumbra == spot.hasPenumbra())
            ++s.penumbraAgreed;
        // A spot detected twice has its area shared out: not comparable.
        if (spot.hasPenumbra() && spot.areaMsh() >= 30.0 && hits[t] == 1)
            s.largeSpotRatios.push_back(d.areaMsh / spot.areaMsh());
    }

    // Groups: each detected group on the spots of one true group, each true
    // group in one detected group.
    std::map<int, std::set<int>> trueOfDetected, detectedOfTrue;
    // operator[] alone makes an empty set for every detected group, so a group made only of false
    // detections keeps size 0 and fails the size-1 test below.
    for (const detect::DetectedGroup& g : detection.groups)
        trueOfDetected[g.number];
    // Likewise every true group gets a set, so a group none of whose spots was found stays empty
    // and counts as wrong.
    for (const Spot& spot : made.spots)
        detectedOfTrue[spot.group];
    for (std::size_t k = 0; k < detection.spots.size(); ++k) {
        if (onSpot[k] < 0)
            continue;
        const int t = made.spots[static_cast<std::size_t>(onSpot[k])].group;
        trueOfDetected[detection.spots[k].group].insert(t);
        detectedOfTrue[t].insert(detection.spots[k].group);
    }
    s.groupsRight = true;
    for (const auto& [g, of] : trueOfDetected)
        s.groupsRight = s.groupsRight && of.size() == 1;
    for (const auto& [t, of] : detectedOfTrue)
        s.groupsRight = s.groupsRight && of.size() == 1;
    return s;
}

} // namespace spotted
