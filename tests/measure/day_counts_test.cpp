// The day's counts: groups and spots by the hemisphere of each group's mean
// latitude, and what is left out.

#include "day_counts.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace measure;
using image::PicturePoint;

namespace {

// Turned and mirrored, so that a group's hemisphere cannot be read from the
// picture's up and down; untilted, so that the disk's centre lies exactly on
// the equator.
const image::PictureView view{{1200, 1100, 1000}, 0.0, 20.0, 30.0, true, 215.0};
const PicturePoint centre{1200, 1100};

PicturePoint at(double latDeg, double lonDeg) { return *image::pictureOf(view, {latDeg, lonDeg}); }

const PicturePoint offTheDisk{1200 + 1500, 1100};

Measurement groups(std::initializer_list<std::vector<PicturePoint>> spotsOfEach)
{
    Measurement m;
    int number = 1;
    for (const std::vector<PicturePoint>& spots : spotsOfEach)
        m.apply(InsertGroup{Group{number++, spots}});
    return m;
}

TEST(DayCountsTest, GroupsAndSpotsByHemisphere)
{
    const struct {
        const char* name;
        Measurement measurement;
        DayCounts counts; // g, f, R, gn, gs, fn, fs
    } rows[] = {
        {"no groups", Measurement(), {0, 0, 0, 0, 0, 0, 0}},
        {"one group in each hemisphere", groups({{at(12, -30), at(13, -28)}, {at(-20, 40), at(-21, 42), at(-19, 45)}}),
         {2, 5, 25, 1, 1, 2, 3}},
        // The mean is taken over the spots: a group astride the equator
        // counts, with all its spots, where most of its latitude lies.
        {"a group astride the equator, mostly south", groups({{at(3, 10), at(-4, 12), at(-2, 14)}}),
         {1, 3, 13, 0, 1, 0, 3}},
        {"a group whose mean latitude is exactly 0 counts north", groups({{centre}, {at(-10, 5)}}),
         {2, 2, 22, 1, 1, 1, 1}},
        {"a spot off the disk is not counted, nor its latitude taken", groups({{at(-2, 10), offTheDisk}}),
         {1, 1, 11, 0, 1, 0, 1}},
        {"a group with no spot on the disk is not counted", groups({{offTheDisk}, {at(30, 0)}}),
         {1, 1, 11, 1, 0, 1, 0}},
        {"an empty group is not counted", groups({{}, {at(-30, 0)}}), {1, 1, 11, 0, 1, 0, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DayCounts c = dayCounts(row.measurement, view);
        EXPECT_EQ(c, row.counts) << "g " << c.g << " f " << c.f << " R " << c.r << " gn " << c.gNorth << " gs "
                                 << c.gSouth << " fn " << c.fNorth << " fs " << c.fSouth;
    }
}

} // namespace
