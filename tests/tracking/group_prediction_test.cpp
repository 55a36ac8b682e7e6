// The places predicted at an instant for the groups of the last days.

#include "group_prediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ephemeris::UtcInstant;
using tracking::KnownGroup;
using tracking::PredictedGroup;

// Groups last seen at different times before 2026 March 7 0:00 UT: those
// of the last five days come in the order of their numbers, at the places
// SunPy's RotatedSunFrame gives (the rows of
// tests/ephemeris/differential_rotation_test.cpp with Newton & Nunn's law),
// behind the limb too; older ones, those seen at that instant and later
// ones are left out.
TEST(GroupPrediction, PlacesTheGroupsOfTheLastDays)
{
    const UtcInstant at{2026, 3, 7, 0, 0, 0.0};
    const std::vector<KnownGroup> log = {
        {14, {{2026, 3, 6, 0, 0, 0.0}, 0.0, 0.0}},       // a day before
        {3, {{2026, 3, 1, 0, 0, 0.0}, 10.0, 0.0}},       // six days before
        {9, {{2026, 3, 4, 0, 0, 0.0}, 0.0, 60.0}},       // three days before, now behind the west limb
        {11, {at, -20.0, 5.0}},                          // at the instant itself
        {12, {{2026, 3, 8, 0, 0, 0.0}, -20.0, 5.0}},     // after it
        {2, {{2026, 3, 2, 0, 0, 0.0}, 0.0, 0.0}},        // five days before
    };
    const std::vector<PredictedGroup> p = tracking::predictGroups(log, at, 5.0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].number, 2);
    EXPECT_EQ(p[1].number, 9);
    EXPECT_EQ(p[2].number, 14);

    // SunPy: 2026-03-06 0:00 (0, 0) to a day later: CMD 13.371022, Carrington
    // longitude 176.518071, visible.
    EXPECT_NEAR(p[2].at.cmdDeg, 13.371022, 0.01);
    EXPECT_NEAR(p[2].at.carringtonDeg, 176.518071, 0.01);
    EXPECT_TRUE(p[2].at.visible);
    EXPECT_EQ(p[2].seen.day, 6);

    // Three days of some 13.4 degrees a day from CMD 60.
    EXPECT_NEAR(p[1].at.cmdDeg, 100.1, 0.5);
    EXPECT_FALSE(p[1].at.visible);
    EXPECT_DOUBLE_EQ(p[1].at.latDeg, 0.0);
}

TEST(GroupPrediction, LeavesOutAGroupOffTheSurface)
{
    const UtcInstant at{2026, 3, 7, 0, 0, 0.0};
    const std::vector<KnownGroup> log = {{5, {{2026, 3, 6, 0, 0, 0.0}, 95.0, 0.0}},
                                         {6, {{2026, 3, 6, 0, 0, 0.0}, 10.0, 0.0}}};
    const std::vector<PredictedGroup> p = tracking::predictGroups(log, at, 5.0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].number, 6);
}

} // namespace
