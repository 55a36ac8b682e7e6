/*
 * Numbers one observation's groups in two passes. The first pairs each group with the lookback's
 * earlier groups, rotated to today's instant. The second pairs only the groups still unmatched
 * with groups that may have come back after a rotation, compared by Carrington position. Each pass
 * collects the pairs within its limits and hands them to takeNearestFirst, so each side of a pass
 * is used at most once. One SunFrames cache serves every instant, and the groups left without a
 * match take consecutive free numbers at the end.
 */
#include "group_matching.h"

#include "sun_frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace tracking {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// A NaN fails every comparison, so a position that is not a number is out of range too.
bool onSurface(double latDeg, double cmdDeg)
{
    return latDeg >= -90.0 && latDeg <= 90.0 && cmdDeg >= -180.0 && cmdDeg <= 180.0;
}

// A possible pairing of one of today's groups and an earlier group.
struct Pair {
    double distanceDeg;
    int earlierNumber;
    std::size_t today;   // index among today's groups
    std::size_t earlier; // index among the candidates
};

// Takes pairs nearest first, each of today's groups and each candidate at
// most once, calling take(pair) for each pair taken.
template <typename Take>
void takeNearestFirst(std::vector<Pair>& pairs, std::size_t todayCount, std::size_t candidateCount, Take take)
{
    // The tie keys make the order total, so equal distances give the same pairs whatever the input
    // order: two pairs at 2.0 degrees with earlier numbers 12 and 7 take 7 first.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return std::tie(a.distanceDeg, a.earlierNumber, a.today) < std::tie(b.distanceDeg, b.earlierNumber, b.today);
    });
    std::vector<bool> todayTaken(todayCount, false);
    std::vector<bool> candidateTaken(candidateCount, false);
    for (const Pair& pair : pairs) {
        // A pair whose side was already taken by a nearer pair is skipped, so a farther pair never
        // displaces one taken before it.
        if (todayTaken[pair.today] || candidateTaken[pair.earlier])
            continue;
        todayTaken[pair.today] = true;
        candidateTaken[pair.earlier] = true;
        take(pair);
    }
}

} // namespace

// By the half chord, which keeps its precision for near points, where the
// cosine of the angle does not.
double heliographicDistanceDeg(double lat1, double lon1, double lat2, double lon2)
{
    const double c1 = std::cos(lat1 * degree);
    const double c2 = std::cos(lat2 * degree);
    const double dx = c1 * std::cos(lon1 * degree) - c2 * std::cos(lon2 * degree);
    const double dy = c1 * std::sin(lon1 * degree) - c2 * std::sin(lon2 * degree);
    const double dz = std::sin(lat1 * degree) - std::sin(lat2 * degree);
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    // fmin keeps asin's argument at most 1 when rounding pushes the chord of opposite points past
    // 2. For two equator points 90 degrees apart the chord is sqrt(2), asin(0.7071) is 45 degrees,
    // and doubling gives 90.
    return 2.0 * std::asin(std::fmin(1.0, chord / 2.0)) / degree;
}

std::vector<NumberProposal> proposeNumbers(const Observation& today, std::span<const KnownGroup> earlier, int firstFree,
                                           const MatchingSettings& settings)
{
    for (const GroupPosition& group : today.groups)
        if (!onSurface(group.latDeg, group.cmdDeg))
            throw std::invalid_argument("a group's latitude must be -90 to 90 and its CMD -180 to 180 degrees");
    if (firstFree < 1 || firstFree > maxGroupNumber)
        throw std::invalid_argument("the first free number must be 1 to maxGroupNumber");

    SunFrames frames;
    const ephemeris::SunFrame& now = frames.frame(today.instant);

    // The earlier groups within the lookback and those that may come back,
    // by their age in days at today's instant.
    std::vector<const KnownGroup*> recent;
    std::vector<const KnownGroup*> returning;
    for (const KnownGroup& group : earlier) {
        if (!onSurface(group.last.latDeg, group.last.cmdDeg))
            continue;
        // Ages are in TT days. An age of zero or less, for a group seen at or after today's
        // instant, falls in neither window, and with a 5-day lookback a group 10 days old is in
        // neither.
        const double age = now.ttDays - frames.ttDays(group.last.instant);
        if (age > 0.0 && age <= settings.lookbackDays)
            recent.push_back(&group);
        else if (age >= returnFromDays && age <= returnToDays)
            returning.push_back(&group);
    }

    // Every entry starts as New with number 0. The passes overwrite their matches and returns, and
    // numbers are assigned last.
    std::vector<NumberProposal> proposals(today.groups.size());

    std::vector<Pair> pairs;
    for (std::size_t c = 0; c < recent.size(); ++c) {
        const KnownGroup& group = *recent[c];
        const ephemeris::RotatedFeature predicted = *ephemeris::rotateFeature(
            frames.frame(group.last.instant), group.last.latDeg, group.last.cmdDeg, now, settings.law);
        for (std::size_t t = 0; t < today.groups.size(); ++t) {
            const double d = heliographicDistanceDeg(today.groups[t].latDeg, today.groups[t].cmdDeg, predicted.latDeg,
                                             predicted.cmdDeg);
            if (d <= settings.limitDeg)
                pairs.push_back({d, group.number, t, c});
        }
    }
    // Marks the groups taken by the first pass, so that the return pass skips them.
    std::vector<bool> matched(today.groups.size(), false);
    takeNearestFirst(pairs, today.groups.size(), recent.size(), [&](const Pair& pair) {
        proposals[pair.today] = {pair.earlierNumber, ProposalKind::Match, pair.earlierNumber, pair.distanceDeg};
        matched[pair.today] = true;
    });

    // Returns, by the Carrington longitude and latitude where each was seen.
    pairs.clear();
    for (std::size_t c = 0; c < returning.size(); ++c) {
        const KnownGroup& group = *returning[c];
        const double thenLon = ephemeris::carringtonLongitude(frames.frame(group.last.instant), group.last.cmdDeg);
        for (std::size_t t = 0; t < today.groups.size(); ++t) {
            if (matched[t])
                continue;
            const GroupPosition& g = today.groups[t];
            const double nowLon = ephemeris::carringtonLongitude(now, g.cmdDeg);
            // remainder wraps the difference into -180 to 180: 3 against 355 degrees gives 8, not
            // -352, which is within the return window.
            const double dLon = std::remainder(nowLon - thenLon, 360.0);
            if (std::fabs(dLon) <= returnLongitudeDeg && std::fabs(g.latDeg - group.last.latDeg) <= returnLatitudeDeg)
                pairs.push_back({heliographicDistanceDeg(g.latDeg, nowLon, group.last.latDeg, thenLon), group.number, t, c});
        }
    }
    takeNearestFirst(pairs, today.groups.size(), returning.size(), [&](const Pair& pair) {
        // Number 0 stays until the numbering loop below, since a return is given a new number and
        // only keeps a link to the earlier group.
        proposals[pair.today] = {0, ProposalKind::Return, pair.earlierNumber, pair.distanceDeg};
    });

    int next = firstFree;
    for (NumberProposal& proposal : proposals)
        if (proposal.kind != ProposalKind::Match) {
            proposal.number = next;
            // Wraps after maxGroupNumber: from firstFree 9998, three new groups get 9998, 9999 and
            // 1.
            next = next % maxGroupNumber + 1;
        }
    return proposals;
}

} // namespace tracking
