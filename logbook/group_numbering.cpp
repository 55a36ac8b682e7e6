#include "group_numbering.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace logbook {

namespace {

// The groups of the picture's observation already in the log, if any.
std::vector<GroupDay> writtenGroupsOf(Logbook& log, const Observation& observation)
{
    if (observation.source != Source::picture)
        return {};
    const std::optional<std::int64_t> id = log.pictureObservationId(observation.pictureSha256);
    if (!id)
        return {};
    const std::optional<Observation> written = log.observation(*id);
    return written ? written->groups : std::vector<GroupDay>{};
}

// The number of a group of the log by its identity: from the groups at hand,
// else from its passage.
int numberOf(Logbook& log, const std::vector<LoggedGroup>& known, std::int64_t groupId)
{
    for (const LoggedGroup& g : known)
        if (g.groupId == groupId)
            return g.known.number;
    const std::vector<PassageDay> passage = log.groupPassage(groupId);
    return passage.empty() ? 0 : passage.front().group.number;
}

} // namespace

std::vector<GroupNumber> proposeGroupNumbers(Logbook& log, const Observation& observation,
                                             const tracking::MatchingSettings& settings)
{
    const std::vector<LoggedGroup> known =
        log.knownGroupsBefore(observation.utc, std::max(settings.lookbackDays, tracking::returnToDays));
    std::vector<tracking::KnownGroup> earlier;
    earlier.reserve(known.size());
    for (const LoggedGroup& g : known)
        earlier.push_back(g.known);
    tracking::Observation today{observation.utc, {}};
    for (const GroupDay& g : observation.groups)
        today.groups.push_back({g.latDeg, g.cmdDeg});
    const int firstFree = log.nextGroupNumber();
    const std::vector<tracking::NumberProposal> proposals =
        tracking::proposeNumbers(today, earlier, firstFree, settings);

    std::vector<GroupNumber> numbers(proposals.size());
    for (std::size_t i = 0; i < proposals.size(); ++i) {
        numbers[i].proposal = proposals[i];
        if (proposals[i].kind == tracking::ProposalKind::New)
            continue;
        // The earlier group of that number; should numbers that went round
        // meet, the newest identity (known is in the order of identities).
        for (const LoggedGroup& g : known)
            if (g.known.number == proposals[i].earlier)
                numbers[i].earlierId = g.groupId;
    }

    // The groups of the picture's observation in the log that no earlier
    // day explains: those it gave identities to, each keeping its number.
    std::vector<GroupDay> own;
    for (GroupDay& g : writtenGroupsOf(log, observation))
        if (std::none_of(known.begin(), known.end(), [&](const LoggedGroup& k) { return k.groupId == g.groupId; }))
            own.push_back(std::move(g));
    struct Pair {
        double distanceDeg;
        std::size_t today;
        std::size_t own;
    };
    std::vector<Pair> pairs;
    for (std::size_t t = 0; t < numbers.size(); ++t) {
        if (numbers[t].proposal.kind == tracking::ProposalKind::Match)
            continue;
        for (std::size_t o = 0; o < own.size(); ++o) {
            const double d = tracking::heliographicDistanceDeg(today.groups[t].latDeg, today.groups[t].cmdDeg,
                                                               own[o].latDeg, own[o].cmdDeg);
            if (d <= settings.limitDeg)
                pairs.push_back({d, t, o});
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& a, const Pair& b) { return std::tie(a.distanceDeg, a.today) < std::tie(b.distanceDeg, b.today); });
    std::vector<bool> kept(numbers.size(), false);
    std::vector<bool> ownTaken(own.size(), false);
    for (const Pair& pair : pairs) {
        if (kept[pair.today] || ownTaken[pair.own])
            continue;
        kept[pair.today] = ownTaken[pair.own] = true;
        const GroupDay& g = own[pair.own];
        GroupNumber& n = numbers[pair.today];
        const bool sameReturn = n.proposal.kind == tracking::ProposalKind::Return && n.earlierId == g.returnsFrom;
        n.proposal.number = g.number;
        if (g.returnsFrom != 0) {
            n.proposal.kind = tracking::ProposalKind::Return;
            n.proposal.earlier = numberOf(log, known, g.returnsFrom);
            n.proposal.distanceDeg = sameReturn ? n.proposal.distanceDeg : 0.0;
            n.earlierId = g.returnsFrom;
        } else {
            n.proposal = {g.number, tracking::ProposalKind::New, 0, 0.0};
            n.earlierId = 0;
        }
    }
    // The other new groups take the free numbers in their order, past the
    // numbers the picture keeps.
    int next = firstFree;
    for (std::size_t t = 0; t < numbers.size(); ++t)
        if (numbers[t].proposal.kind != tracking::ProposalKind::Match && !kept[t]) {
            numbers[t].proposal.number = next;
            next = next % tracking::maxGroupNumber + 1;
        }
    return numbers;
}

void applyGroupNumbers(Observation& observation, const std::vector<GroupNumber>& numbers)
{
    for (std::size_t i = 0; i < observation.groups.size() && i < numbers.size(); ++i) {
        GroupDay& g = observation.groups[i];
        g.number = numbers[i].proposal.number;
        g.returnsFrom = numbers[i].proposal.kind == tracking::ProposalKind::Return ? numbers[i].earlierId : 0;
    }
}

PictureWrite writeNumberedObservation(Logbook& log, Observation observation,
                                      const tracking::MatchingSettings& settings)
{
    // The identity each number continues: a group of the last days (the
    // newest identity of a number), or one of the picture's own groups,
    // which come first.
    std::map<int, std::int64_t> identityOf;
    for (const LoggedGroup& g : log.knownGroupsBefore(observation.utc, settings.lookbackDays))
        identityOf[g.known.number] = g.groupId;
    for (const GroupDay& g : writtenGroupsOf(log, observation))
        identityOf[g.number] = g.groupId;
    for (GroupDay& g : observation.groups) {
        const auto found = identityOf.find(g.number);
        g.groupId = found == identityOf.end() ? 0 : found->second;
        if (g.groupId != 0)
            g.returnsFrom = 0;
    }
    if (observation.source == Source::picture)
        return log.writePicture(observation);
    return {log.add(observation), false};
}

} // namespace logbook
