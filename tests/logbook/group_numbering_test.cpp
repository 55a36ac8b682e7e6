// Groups followed through the log's writing path: a ten-day series of
// pictures keeps every group's number and identity, a group coming back
// after a rotation is linked to the group it returns from, a picture
// written again keeps its identities, and a number the observer changes
// joins the group it names.

#include "group_numbering.h"
#include "group_series.h"
#include "logbook_fixture.h"

#include "location_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

using namespace logbook_test;
using namespace group_series;
using logbook::GroupDay;
using logbook::GroupNumber;
using logbook::Observation;
using tracking::ProposalKind;

namespace {

GroupDay groupAt(double lat, double cmd, const ephemeris::UtcInstant& at, int spots)
{
    GroupDay g;
    g.latDeg = lat;
    g.cmdDeg = cmd;
    g.carringtonDeg = ephemeris::carringtonLongitude(ephemeris::sunFrame(at), cmd);
    g.location = measure::locationText(lat, cmd);
    g.spots = spots;
    return g;
}

// A picture's observation of the groups, numbered 1, 2, ... until the log
// numbers them, with the hemispheres' counts that they add up to.
Observation pictureOf(const ephemeris::UtcInstant& at, std::vector<GroupDay> groups, int picture)
{
    Observation o = typed(at, 0, 0, 0, 0);
    o.source = logbook::Source::picture;
    char sha[65];
    std::snprintf(sha, sizeof sha, "%064x", picture);
    o.pictureSha256 = sha;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        groups[i].number = static_cast<int>(i) + 1;
        const bool north = groups[i].latDeg >= 0.0;
        (north ? o.counts.gNorth : o.counts.gSouth) += 1;
        (north ? o.counts.fNorth : o.counts.fSouth) += groups[i].spots;
    }
    o.groups = std::move(groups);
    return o;
}

// The observation as the log holds it, its groups found by their place.
const GroupDay& written(const Observation& read, const GroupDay& sent)
{
    for (const GroupDay& g : read.groups)
        if (g.latDeg == sent.latDeg && g.cmdDeg == sent.cmdDeg)
            return g;
    throw std::runtime_error("a group written is missing");
}

} // namespace

TEST(GroupNumbering, ATenDaySeriesKeepsEveryGroupsNumberThroughTheLog)
{
    TempFolder folder;
    logbook::Logbook log(folder.file("denik.sqlite"));
    // Group 7, last seen 27 days before H is born where it stood.
    const tracking::KnownGroup seven = returningGroupOf(series[7]);
    Observation old = typed(seven.last.instant, 0, 0, 1, 4);
    old.groups = {groupAt(seven.last.latDeg, seven.last.cmdDeg, seven.last.instant, 4)};
    old.groups[0].number = returningGroup;
    const std::int64_t oldId = log.add(old);
    const std::int64_t sevenId = log.observation(oldId)->groups.at(0).groupId;

    Noise noise(0.5);
    struct Seen {
        std::set<int> numbers;
        std::set<std::int64_t> identities;
        std::vector<GroupNumber> proposals;
        std::int64_t returnsFrom = 0;
        double firstDay = 0.0; // days from 1970, as GroupPoint counts them
        double latitudeSum = 0.0;
    };
    std::map<std::string, Seen> seen;
    std::vector<Observation> days;
    std::vector<std::int64_t> ids;
    for (int day = 0; day < seriesDays; ++day) {
        const ephemeris::UtcInstant at = dayInstant(day);
        std::vector<GroupDay> groups;
        std::vector<const SeriesGroup*> measured;
        for (const SeriesGroup& g : series) {
            const ephemeris::RotatedFeature place = truePlace(g, at);
            if (day < g.born || day > g.dies || std::fabs(place.cmdDeg) > 80.0)
                continue;
            groups.push_back(groupAt(place.latDeg + noise(), place.cmdDeg + noise(), at, 1 + day % 4));
            measured.push_back(&g);
        }
        SCOPED_TRACE("day " + std::to_string(day));
        ASSERT_GE(measured.size(), 6u);
        ASSERT_LE(measured.size(), 10u);

        Observation o = pictureOf(at, groups, day + 1);
        const std::vector<GroupNumber> numbers = logbook::proposeGroupNumbers(log, o);
        ASSERT_EQ(numbers.size(), measured.size());
        logbook::applyGroupNumbers(o, numbers);
        const logbook::PictureWrite write = logbook::writeNumberedObservation(log, o);
        EXPECT_FALSE(write.updated);
        const Observation read = *log.observation(write.id);
        for (std::size_t i = 0; i < measured.size(); ++i) {
            const GroupDay& g = written(read, o.groups[i]);
            Seen& s = seen[measured[i]->name];
            s.numbers.insert(g.number);
            s.identities.insert(g.groupId);
            s.proposals.push_back(numbers[i]);
            s.returnsFrom = g.returnsFrom;
            if (s.proposals.size() == 1)
                s.firstDay = static_cast<double>(logbook::minuteOf(at)) / 1440.0;
            s.latitudeSum += g.latDeg;
        }
        days.push_back(o);
        ids.push_back(write.id);
    }

    // Every group keeps one number and one identity, and no two share
    // either.
    std::set<int> numbers;
    std::set<std::int64_t> identities = {sevenId};
    for (const SeriesGroup& g : series) {
        SCOPED_TRACE(g.name);
        const Seen& s = seen[g.name];
        ASSERT_EQ(s.numbers.size(), 1u);
        ASSERT_EQ(s.identities.size(), 1u);
        EXPECT_TRUE(numbers.insert(*s.numbers.begin()).second) << "number given to two groups";
        EXPECT_TRUE(identities.insert(*s.identities.begin()).second) << "identity given to two groups";
        EXPECT_NE(s.proposals.front().proposal.kind, ProposalKind::Match);
        for (std::size_t d = 1; d < s.proposals.size(); ++d) {
            EXPECT_EQ(s.proposals[d].proposal.kind, ProposalKind::Match);
            EXPECT_EQ(s.proposals[d].earlierId, *s.identities.begin());
        }
        // A group's passage in the log is every day it was measured.
        EXPECT_EQ(log.groupPassage(*s.identities.begin()).size(), s.proposals.size());
    }
    // H comes back where group 7 was: a new number, linked to group 7.
    const Seen& h = seen["H"];
    EXPECT_EQ(h.proposals.front().proposal.kind, ProposalKind::Return);
    EXPECT_EQ(h.proposals.front().proposal.earlier, returningGroup);
    EXPECT_EQ(h.proposals.front().earlierId, sevenId);
    EXPECT_NE(*h.numbers.begin(), returningGroup);
    EXPECT_EQ(h.returnsFrom, sevenId);

    // The butterfly diagram counts each group once, at its first day with
    // its mean latitude over all its days: a span that starts within the
    // series leaves out the groups first seen before it, one that ends
    // within it still takes the later days into the mean.
    for (const auto& [fromDay, toDay] : {std::pair{0, seriesDays}, {5, seriesDays}, {0, 5}}) {
        SCOPED_TRACE("days " + std::to_string(fromDay) + " to " + std::to_string(toDay));
        const double from = static_cast<double>(logbook::dayOf(dayInstant(fromDay)));
        const double to = static_cast<double>(logbook::dayOf(dayInstant(toDay)));
        std::multiset<std::pair<double, double>> expected;
        for (const auto& [name, s] : seen)
            if (s.firstDay >= from && s.firstDay < to)
                expected.insert({s.firstDay, s.latitudeSum / static_cast<double>(s.proposals.size())});
        const std::vector<logbook::GroupPoint> points =
            log.groupPoints(static_cast<long>(from), static_cast<long>(to), {});
        ASSERT_EQ(points.size(), expected.size());
        auto e = expected.begin();
        std::multiset<std::pair<double, double>> got;
        for (const logbook::GroupPoint& p : points)
            got.insert({p.day, p.latDeg});
        for (const auto& [day, lat] : got) {
            EXPECT_DOUBLE_EQ(day, e->first);
            EXPECT_NEAR(lat, e->second, 1e-9);
            ++e;
        }
    }

    // Day 5 written again, its groups listed the other way round: the same
    // numbers and identities, as proposed and as written, and no new group.
    const Observation before = *log.observation(ids[5]);
    Observation again = days[5];
    std::reverse(again.groups.begin(), again.groups.end());
    const int nextBefore = log.nextGroupNumber();
    const std::vector<GroupNumber> renumbered = logbook::proposeGroupNumbers(log, again);
    logbook::applyGroupNumbers(again, renumbered);
    const logbook::PictureWrite rewrite = logbook::writeNumberedObservation(log, again);
    EXPECT_TRUE(rewrite.updated);
    EXPECT_EQ(rewrite.id, before.id);
    const Observation after = *log.observation(rewrite.id);
    for (const GroupDay& g : before.groups) {
        SCOPED_TRACE(g.location);
        EXPECT_EQ(written(after, g).number, g.number);
        EXPECT_EQ(written(after, g).groupId, g.groupId);
        EXPECT_EQ(written(after, g).returnsFrom, g.returnsFrom);
    }
    EXPECT_EQ(log.nextGroupNumber(), nextBefore);
}

// The observer changes a proposed number before writing: to the number of
// a group of the last days the group joins that group; to a free number
// it is a group of its own; a return kept is linked to its old group.
TEST(GroupNumbering, ANumberTheObserverChoosesJoinsTheGroupItNames)
{
    TempFolder folder;
    logbook::Logbook log(folder.file("denik.sqlite"));
    const ephemeris::UtcInstant first{2024, 5, 10, 9, 0, 0.0};
    const ephemeris::UtcInstant second{2024, 5, 11, 9, 0, 0.0};
    Observation yesterday = pictureOf(first, {groupAt(10.0, -30.0, first, 3), groupAt(-12.0, 20.0, first, 2)}, 1);
    logbook::applyGroupNumbers(yesterday, logbook::proposeGroupNumbers(log, yesterday));
    const Observation wrote = *log.observation(logbook::writeNumberedObservation(log, yesterday).id);

    // Today: a group far from both of yesterday's, and a group where
    // yesterday's first is now.
    Observation today = pictureOf(second, {groupAt(-30.0, 60.0, second, 1), groupAt(10.0, -16.8, second, 2)}, 2);
    const std::vector<GroupNumber> numbers = logbook::proposeGroupNumbers(log, today);
    ASSERT_EQ(numbers[0].proposal.kind, ProposalKind::New);
    EXPECT_EQ(numbers[0].proposal.number, 3);
    ASSERT_EQ(numbers[1].proposal.kind, ProposalKind::Match);
    EXPECT_EQ(numbers[1].proposal.number, 1);
    EXPECT_LT(numbers[1].proposal.distanceDeg, 1.0);
    // The observer takes the far group for yesterday's group 2, and gives
    // the near one a number of its own.
    logbook::applyGroupNumbers(today, numbers);
    today.groups[0].number = 2;
    today.groups[1].number = 40;
    const Observation read = *log.observation(logbook::writeNumberedObservation(log, today).id);
    EXPECT_EQ(written(read, today.groups[0]).groupId, written(wrote, yesterday.groups[1]).groupId);
    EXPECT_NE(written(read, today.groups[1]).groupId, written(wrote, yesterday.groups[0]).groupId);
    EXPECT_EQ(written(read, today.groups[1]).number, 40);
    EXPECT_EQ(log.nextGroupNumber(), 41);
}

// Numbers go round after 9999, as the networks' do.
TEST(GroupNumbering, NumbersStartAgainAfter9999)
{
    TempFolder folder;
    logbook::Logbook log(folder.file("denik.sqlite"));
    EXPECT_EQ(log.nextGroupNumber(), 1);
    const ephemeris::UtcInstant at{2024, 5, 10, 9, 0, 0.0};
    Observation o = pictureOf(at, {groupAt(10.0, -30.0, at, 3)}, 1);
    o.groups[0].number = 9998;
    logbook::writeNumberedObservation(log, o);
    Observation next = pictureOf({2024, 6, 20, 9, 0, 0.0}, {groupAt(10.0, -30.0, at, 3), groupAt(-5.0, 0.0, at, 1)}, 2);
    const std::vector<GroupNumber> numbers = logbook::proposeGroupNumbers(log, next);
    EXPECT_EQ(numbers[0].proposal.number, 9999);
    EXPECT_EQ(numbers[1].proposal.number, 1);
}
