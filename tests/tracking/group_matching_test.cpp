// The numbers proposed for a day's groups: a ten-day series keeps every
// group's number, pairs are taken nearest first, and a group coming back
// after a rotation is found.

#include "group_matching.h"
#include "group_series.h"

#include "differential_rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace group_series;
using ephemeris::RotationLaw;
using ephemeris::UtcInstant;
using tracking::KnownGroup;
using tracking::NumberProposal;
using tracking::Observation;
using tracking::ProposalKind;

TEST(GroupMatching, ATenDaySeriesKeepsEveryGroupsNumber)
{
    Noise noise(0.5);
    std::vector<KnownGroup> log = {returningGroupOf(series[7])};
    ASSERT_STREQ(series[7].name, "H");
    int nextFree = returningGroup + 1;
    std::map<std::string, std::set<int>> numbersOf;
    std::map<std::string, std::vector<NumberProposal>> proposalsOf;

    for (int day = 0; day < seriesDays; ++day) {
        Observation today{dayInstant(day), {}};
        std::vector<const SeriesGroup*> measured;
        for (const SeriesGroup& g : series) {
            const ephemeris::RotatedFeature place = truePlace(g, today.instant);
            if (day < g.born || day > g.dies || std::fabs(place.cmdDeg) > 80.0)
                continue;
            today.groups.push_back({place.latDeg + noise(), place.cmdDeg + noise()});
            measured.push_back(&g);
        }
        SCOPED_TRACE("day " + std::to_string(day));
        ASSERT_GE(measured.size(), 6u);
        ASSERT_LE(measured.size(), 10u);

        const std::vector<NumberProposal> proposals = tracking::proposeNumbers(today, log, nextFree);
        ASSERT_EQ(proposals.size(), measured.size());
        for (std::size_t i = 0; i < proposals.size(); ++i) {
            const NumberProposal& p = proposals[i];
            numbersOf[measured[i]->name].insert(p.number);
            proposalsOf[measured[i]->name].push_back(p);
            // The log keeps each group's latest sighting.
            const tracking::GroupSighting sighting{today.instant, today.groups[i].latDeg, today.groups[i].cmdDeg};
            bool known = false;
            for (KnownGroup& k : log)
                if (k.number == p.number) {
                    k.last = sighting;
                    known = true;
                }
            if (!known)
                log.push_back({p.number, sighting});
            nextFree = std::max(nextFree, p.number + 1);
        }
    }

    // Every group measured keeps one number, and no two share one.
    std::set<int> used;
    for (const SeriesGroup& g : series) {
        SCOPED_TRACE(g.name);
        ASSERT_EQ(numbersOf[g.name].size(), 1u);
        const int number = *numbersOf[g.name].begin();
        EXPECT_TRUE(used.insert(number).second) << "number " << number << " given to two groups";
        // Its first day proposes a new number, every later day a match at
        // a distance that the noise explains.
        const std::vector<NumberProposal>& days = proposalsOf[g.name];
        EXPECT_NE(days.front().kind, ProposalKind::Match);
        for (std::size_t d = 1; d < days.size(); ++d) {
            EXPECT_EQ(days[d].kind, ProposalKind::Match);
            EXPECT_LT(days[d].distanceDeg, 3.0);
        }
    }
    // H comes back where group 7 was, with a number of its own.
    EXPECT_EQ(proposalsOf["H"].front().kind, ProposalKind::Return);
    EXPECT_EQ(proposalsOf["H"].front().earlier, returningGroup);
    EXPECT_NE(proposalsOf["H"].front().number, returningGroup);
    for (const SeriesGroup& g : series) {
        if (std::string(g.name) != "H") {
            EXPECT_EQ(proposalsOf[g.name].front().kind, ProposalKind::New) << g.name;
        }
    }
}

// Two groups that drifted within the limit of two earlier ones: listed in
// the other order than their nearest earlier groups, a match by the list's
// order would give the first the nearer number and leave the second the
// farther one, swapping them.
TEST(GroupMatching, TakesTheNearestPairsFirst)
{
    const UtcInstant yesterday{2026, 4, 10, 9, 0, 0.0};
    const UtcInstant now{2026, 4, 11, 9, 0, 0.0};
    // The earlier groups' places today, 4 degrees apart on the equator.
    const double x = ephemeris::rotateFeature(ephemeris::sunFrame(yesterday), 0.0, -20.0, ephemeris::sunFrame(now),
                                              RotationLaw::NewtonNunn)
                         ->cmdDeg;
    const std::vector<KnownGroup> earlier = {{3, {yesterday, 0.0, -20.0}}, {4, {yesterday, 0.0, -16.0}}};
    // The first 1.5 degrees from group 3 and 2.5 from group 4, the second
    // 0.5 from group 3.
    const Observation today{now, {{0.0, x + 1.5}, {0.0, x + 0.5}}};
    const std::vector<NumberProposal> p = tracking::proposeNumbers(today, earlier, 10);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].number, 4);
    EXPECT_NEAR(p[0].distanceDeg, 2.5, 0.01);
    EXPECT_EQ(p[1].number, 3);
    EXPECT_NEAR(p[1].distanceDeg, 0.5, 0.01);
}

// One earlier group and a day's groups around its place today (x), each
// case on its own: what each group is proposed.
TEST(GroupMatching, ProposesMatchesWithinTheLimitAndTheLookback)
{
    const UtcInstant now{2026, 4, 11, 9, 0, 0.0};
    const auto placeToday = [&](const UtcInstant& seen) {
        return ephemeris::rotateFeature(ephemeris::sunFrame(seen), 10.0, -30.0, ephemeris::sunFrame(now),
                                        RotationLaw::NewtonNunn)
            ->cmdDeg;
    };
    const UtcInstant yesterday{2026, 4, 10, 9, 0, 0.0};
    const struct {
        const char* name;
        UtcInstant seen;       // group 5's last sighting, at 10 N and CMD -30
        double lookbackDays;
        double limitDeg;
        std::vector<double> offsets; // today's groups at 10 N, CMD x + offset
        std::vector<ProposalKind> kinds;
        std::vector<int> numbers;
    } rows[] = {
        {"one near", yesterday, 5.0, 5.0, {0.7}, {ProposalKind::Match}, {5}},
        {"just beyond the limit", yesterday, 5.0, 5.0, {5.3}, {ProposalKind::New}, {20}},
        {"a wider limit", yesterday, 5.0, 6.0, {5.3}, {ProposalKind::Match}, {5}},
        {"two near: the nearer keeps the number", yesterday, 5.0, 5.0, {2.0, -1.0},
         {ProposalKind::New, ProposalKind::Match}, {20, 5}},
        {"seen 4.9 days before", {2026, 4, 6, 11, 24, 0.0}, 5.0, 5.0, {0.0}, {ProposalKind::Match}, {5}},
        {"seen 5.1 days before", {2026, 4, 6, 6, 36, 0.0}, 5.0, 5.0, {0.0}, {ProposalKind::New}, {20}},
        {"seen 5.1 days before, a lookback of 6", {2026, 4, 6, 6, 36, 0.0}, 6.0, 5.0, {0.0}, {ProposalKind::Match},
         {5}},
        {"a lookback of 1 day", {2026, 4, 9, 9, 0, 0.0}, 1.0, 5.0, {0.0}, {ProposalKind::New}, {20}},
        // The same picture written again: its own groups are not earlier.
        {"seen at this instant", now, 5.0, 5.0, {0.0}, {ProposalKind::New}, {20}},
        {"seen after this instant", {2026, 4, 11, 9, 1, 0.0}, 5.0, 5.0, {0.0}, {ProposalKind::New}, {20}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double x = placeToday(row.seen);
        Observation today{now, {}};
        for (double offset : row.offsets)
            today.groups.push_back({10.0, x + offset});
        const KnownGroup earlier[] = {{5, {row.seen, 10.0, -30.0}}};
        tracking::MatchingSettings settings;
        settings.lookbackDays = row.lookbackDays;
        settings.limitDeg = row.limitDeg;
        const std::vector<NumberProposal> p = tracking::proposeNumbers(today, earlier, 20, settings);
        ASSERT_EQ(p.size(), row.kinds.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].kind, row.kinds[i]) << "group " << i;
            EXPECT_EQ(p[i].number, row.numbers[i]) << "group " << i;
        }
    }
}

// A group where group 8 was seen (at 15 S, Carrington longitude c) some days
// before, each case on its own: whether it is proposed as its return.
TEST(GroupMatching, FindsAGroupComingBackAfterARotation)
{
    const UtcInstant now{2026, 5, 20, 10, 0, 0.0};
    const double l0 = ephemeris::sunFrame(now).l0;
    const double c = std::fmod(l0 + 20.0, 360.0); // at CMD 20 today
    const struct {
        const char* name;
        UtcInstant seen;
        double dLon, dLat; // today's group from group 8's position
        bool isReturn;
    } rows[] = {
        {"27 days, same place", {2026, 4, 23, 10, 0, 0.0}, 0.0, 0.0, true},
        {"27 days, 9.5 degrees west", {2026, 4, 23, 10, 0, 0.0}, 9.5, 0.0, true},
        {"27 days, 9.5 degrees east, 4.5 south", {2026, 4, 23, 10, 0, 0.0}, -9.5, -4.5, true},
        {"27 days, 10.5 degrees east", {2026, 4, 23, 10, 0, 0.0}, -10.5, 0.0, false},
        {"27 days, 5.5 degrees north", {2026, 4, 23, 10, 0, 0.0}, 0.0, 5.5, false},
        {"20 days", {2026, 4, 30, 10, 0, 0.0}, 0.0, 0.0, true},
        {"19.9 days", {2026, 4, 30, 12, 24, 0.0}, 0.0, 0.0, false},
        {"35 days", {2026, 4, 15, 10, 0, 0.0}, 0.0, 0.0, true},
        {"35.1 days", {2026, 4, 15, 7, 36, 0.0}, 0.0, 0.0, false},
        {"12 days (no rotation between)", {2026, 5, 8, 10, 0, 0.0}, 0.0, 0.0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double cmdThen = std::remainder(c - ephemeris::sunFrame(row.seen).l0, 360.0);
        const KnownGroup earlier[] = {{8, {row.seen, -15.0, cmdThen}}};
        const Observation today{now, {{-15.0 + row.dLat, 20.0 + row.dLon}}};
        const std::vector<NumberProposal> p = tracking::proposeNumbers(today, earlier, 30);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].number, 30);
        EXPECT_EQ(p[0].kind, row.isReturn ? ProposalKind::Return : ProposalKind::New);
        EXPECT_EQ(p[0].earlier, row.isReturn ? 8 : 0);
    }
}

// Two groups where one group was seen a rotation before: the nearer is its
// possible return, the other is new; and a group that matches a group of
// yesterday is not also a return.
TEST(GroupMatching, ProposesEachReturnOnce)
{
    const UtcInstant now{2026, 5, 20, 10, 0, 0.0};
    const UtcInstant seen{2026, 4, 23, 10, 0, 0.0};
    const double c = ephemeris::carringtonLongitude(ephemeris::sunFrame(now), 20.0);
    const double cmdThen = std::remainder(c - ephemeris::sunFrame(seen).l0, 360.0);
    const std::vector<KnownGroup> earlier = {{8, {seen, -15.0, cmdThen}}};
    const Observation today{now, {{-17.0, 21.0}, {-15.5, 20.0}}};
    const std::vector<NumberProposal> p = tracking::proposeNumbers(today, earlier, 30);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, ProposalKind::New);
    EXPECT_EQ(p[0].number, 30);
    EXPECT_EQ(p[1].kind, ProposalKind::Return);
    EXPECT_EQ(p[1].earlier, 8);
    EXPECT_EQ(p[1].number, 31);
    EXPECT_NEAR(p[1].distanceDeg, 0.5, 0.001);

    const UtcInstant yesterday{2026, 5, 19, 10, 0, 0.0};
    const double x = ephemeris::rotateFeature(ephemeris::sunFrame(yesterday), -15.5, 7.0, ephemeris::sunFrame(now),
                                              RotationLaw::NewtonNunn)
                         ->cmdDeg;
    const std::vector<KnownGroup> both = {{8, {seen, -15.0, cmdThen}}, {12, {yesterday, -15.5, 7.0}}};
    const Observation again{now, {{-15.5, x}}};
    const std::vector<NumberProposal> q = tracking::proposeNumbers(again, both, 30);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].kind, ProposalKind::Match);
    EXPECT_EQ(q[0].number, 12);
}

TEST(GroupMatching, RefusesAGroupOffTheSurface)
{
    const UtcInstant now{2026, 5, 20, 10, 0, 0.0};
    for (const tracking::GroupPosition bad : {tracking::GroupPosition{91.0, 0.0}, tracking::GroupPosition{0.0, -181.0},
                                              tracking::GroupPosition{std::nan(""), 0.0}})
        EXPECT_THROW(tracking::proposeNumbers({now, {{10.0, 10.0}, bad}}, {}, 1), std::invalid_argument);
    // An earlier group off the surface (a damaged log) is passed over.
    const KnownGroup earlier[] = {{4, {{2026, 5, 19, 10, 0, 0.0}, 10.0, 200.0}}};
    const std::vector<NumberProposal> p = tracking::proposeNumbers({now, {{10.0, 10.0}}}, earlier, 9);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].kind, ProposalKind::New);
}

} // namespace
