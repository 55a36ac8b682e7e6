// Groups and spots: every edit undone by the edit it returns and redone by
// the one the undo returns, refused edits leaving the measurement alone,
// group numbering, and the group proposed for a new spot.

#include "measurement.h"
#include "nearest_group.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace measure;
using image::PicturePoint;

namespace {

// Groups 1 (two spots), 3 (one) and 4 (none): a gap in the numbers, a group
// with one spot and an empty one.
Measurement fixture()
{
    // Every group goes in through apply, as the tests' own edits do. The numbers 1, 3 and 4 leave
    // 2 free below the highest and 5 free above it, which the rows below use for inserts in the
    // gap and after the last group.
    Measurement m;
    m.apply(InsertGroup{Group{1, {{10, 20}, {30, 40}}}});
    m.apply(InsertGroup{Group{3, {{50, 60}}}});
    m.apply(InsertGroup{Group{4, {}}});
    return m;
}

// The numbers are kept in the order groups() yields them. A comparison with {1, 2, 3, 4} therefore
// checks that order as well as which groups exist.
std::vector<int> numbers(const Measurement& m)
{
    std::vector<int> n;
    for (const Group& g : m.groups())
        n.push_back(g.number);
    return n;
}

TEST(MeasurementTest, EveryEditIsUndoneByWhatItReturnsAndRedoneByWhatTheUndoReturns)
{
    // Each row gives an edit, the group numbers it should leave, and the spots group 1 should hold
    // afterwards. An empty spot list also matches group 1 being gone, as after RemoveGroup{1}.
    // Places in TransferSpot count after the spot has left its source. For example,
    // TransferSpot{1, 0, 1, 1} first takes (10, 20) out, leaving [(30, 40)], then inserts it at
    // place 1, giving [(30, 40), (10, 20)].
    const struct {
        const char* name;
        Edit edit;
        std::vector<int> groupsAfter;
        std::vector<PicturePoint> spotsOfGroup1After;
    } rows[] = {
        {"a new group in the gap keeps the order of numbers", InsertGroup{Group{2, {{1, 2}}}}, {1, 2, 3, 4},
         {{10, 20}, {30, 40}}},
        {"a new group after the last", InsertGroup{Group{5, {{1, 2}}}}, {1, 3, 4, 5}, {{10, 20}, {30, 40}}},
        {"removing a group with its spots", RemoveGroup{1}, {3, 4}, {}},
        {"removing an empty group", RemoveGroup{4}, {1, 3}, {{10, 20}, {30, 40}}},
        {"a spot between two", InsertSpot{1, 1, {5, 5}}, {1, 3, 4}, {{10, 20}, {5, 5}, {30, 40}}},
        {"a spot after the last", InsertSpot{1, 2, {5, 5}}, {1, 3, 4}, {{10, 20}, {30, 40}, {5, 5}}},
        {"the first spot of an empty group", InsertSpot{4, 0, {5, 5}}, {1, 3, 4}, {{10, 20}, {30, 40}}},
        {"removing the first spot", RemoveSpot{1, 0}, {1, 3, 4}, {{30, 40}}},
        {"removing a group's only spot leaves the group", RemoveSpot{3, 0}, {1, 3, 4}, {{10, 20}, {30, 40}}},
        {"moving a spot", MoveSpot{1, 1, {31.5, 41.25}}, {1, 3, 4}, {{10, 20}, {31.5, 41.25}}},
        {"a spot into an empty group", TransferSpot{1, 0, 4, 0}, {1, 3, 4}, {{30, 40}}},
        {"a group's only spot into another group, first", TransferSpot{3, 0, 1, 0}, {1, 3, 4},
         {{50, 60}, {10, 20}, {30, 40}}},
        {"a spot to the end of its own group", TransferSpot{1, 0, 1, 1}, {1, 3, 4}, {{30, 40}, {10, 20}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The start is built afresh and copied, so before stays untouched while m is edited. The
        // comparisons below rely on Measurement's operator==.
        const Measurement before = fixture();
        Measurement m = before;
        // apply returns the edit that undoes the one given. Applying that undo in turn returns the
        // edit that redoes the original, and the next lines check both round trips.
        const Edit undo = m.apply(row.edit);
        EXPECT_EQ(numbers(m), row.groupsAfter);
        // group returns a null pointer when no group has that number.
        const Group* one = m.group(1);
        // A missing group 1 passes only when the row expects no spots. RemoveSpot{3, 0} shows that
        // apply alone keeps a group whose last spot is gone.
        EXPECT_TRUE((one ? *one == Group{1, row.spotsOfGroup1After} : row.spotsOfGroup1After.empty()));
        // The edited state is kept so that, after undo and redo, m can be compared with it as well
        // as with the start.
        const Measurement after = m;
        const Edit redo = m.apply(undo);
        EXPECT_EQ(m, before);
        m.apply(redo);
        EXPECT_EQ(m, after);
    }
}

TEST(MeasurementTest, AnEditThatDoesNotFitIsRefusedAndChangesNothing)
{
    // Every row that uses the quiet NaN is otherwise valid in group and place, so the non-number
    // coordinate is what gets the edit refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row breaks one rule against groups 1 (two spots), 3 (one) and 4 (none). For example,
    // InsertSpot{1, 3} is refused because places 0 to 2 are valid in a group of two.
    // TransferSpot{1, 0, 3, 2} is refused because group 3 has one spot, so only places 0 and 1
    // exist there.
    const struct {
        const char* name;
        Edit edit;
    } rows[] = {
        {"a group number in use", InsertGroup{Group{3, {}}}},
        {"group number 0", InsertGroup{Group{0, {}}}},
        {"a group number past the largest", InsertGroup{Group{maxGroupNumber + 1, {}}}},
        {"a new group with a spot that is not a number", InsertGroup{Group{2, {{1, 2}, {nan, 2}}}}},
        {"removing a group that is not there", RemoveGroup{2}},
        {"a spot in a group that is not there", InsertSpot{2, 0, {1, 1}}},
        {"a spot past the end of its group", InsertSpot{1, 3, {1, 1}}},
        {"a spot beyond the largest picture", InsertSpot{1, 0, {1, 2 * maxCoordinate}}},
        {"an infinite spot", InsertSpot{1, 0, {std::numeric_limits<double>::infinity(), 1}}},
        {"removing a spot of an empty group", RemoveSpot{4, 0}},
        {"removing a spot past the end", RemoveSpot{1, 2}},
        {"moving a spot that is not there", MoveSpot{3, 1, {1, 1}}},
        {"moving a spot to no number", MoveSpot{1, 0, {1, nan}}},
        {"a spot from a group that is not there", TransferSpot{2, 0, 1, 0}},
        {"a spot into a group that is not there", TransferSpot{1, 0, 2, 0}},
        {"a spot that is not there", TransferSpot{4, 0, 1, 0}},
        {"a place past the end of the target", TransferSpot{1, 0, 3, 2}},
        {"a place past the end of its own group", TransferSpot{1, 0, 1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Measurement m = fixture();
        // A refused edit throws std::invalid_argument. A fresh fixture is then compared with m, so
        // any change made before the throw would show.
        EXPECT_THROW(m.apply(row.edit), std::invalid_argument);
        EXPECT_EQ(m, fixture());
    }
}

TEST(MeasurementTest, ASpotLeavingItsGroupEmptyTakesTheGroupAlong)
{
    // leavingNoEmptyGroup turns one edit into a list of edits. When its source group would lose
    // its only spot, the list also takes that group away. Here group 3 goes when its single spot
    // is removed or transferred out. A drag keeps the spot, and so the group, in place.
    const struct {
        const char* name;
        Edit edit;
        std::vector<int> groupsAfter;
    } rows[] = {
        {"the only spot removed", RemoveSpot{3, 0}, {1, 4}},
        {"one of two spots removed", RemoveSpot{1, 0}, {1, 3, 4}},
        {"the only spot moved to another group", TransferSpot{3, 0, 1, 2}, {1, 4}},
        {"one of two spots moved to another group", TransferSpot{1, 0, 3, 1}, {1, 3, 4}},
        {"a spot moved within its group", TransferSpot{1, 0, 1, 1}, {1, 3, 4}},
        {"a spot dragged", MoveSpot{3, 0, {1, 1}}, {1, 3, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Measurement m = fixture();
        std::vector<Edit> undos;
        // The list is built once, from m as it stands before any of it is applied. Each edit's
        // undo is kept in the order the edits are applied.
        for (const Edit& e : leavingNoEmptyGroup(m, row.edit))
            undos.push_back(m.apply(e));
        EXPECT_EQ(numbers(m), row.groupsAfter);
        // Undone in reverse, the group comes back with its spot.
        for (auto it = undos.rbegin(); it != undos.rend(); ++it)
            m.apply(*it);
        // Only the reverse order can restore the start, since the spot can go back only once its
        // group is back.
        EXPECT_EQ(m, fixture());
    }
}

TEST(MeasurementTest, ASessionUndoneToTheStartAndRedoneToItsEnd)
{
    // The edits the window makes, each built on the measurement as it
    // stands, then undone in reverse as an undo stack does, and redone.
    Measurement m;
    std::vector<Edit> done;
    std::vector<Edit> undos;
    // Each edit is built by a helper from m as it stands at that moment, then applied, and its
    // undo is kept. The helpers therefore see every earlier step, for instance the next free group
    // number.
    auto make = [&](const Edit& e) {
        done.push_back(e);
        undos.push_back(m.apply(e));
    };
    // On an empty measurement addGroup makes group 1 with one spot at (100, 100). The addGroup two
    // steps later makes group 2.
    make(addGroup(m, {100, 100}));
    make(addSpot(m, 1, {110, 105}));
    make(addGroup(m, {400, 300}));
    make(addSpot(m, 2, {410, 310}));
    make(moveSpotToGroup(m, 1, 1, 2));
    make(MoveSpot{2, 0, {401, 299}});
    make(RemoveSpot{1, 0});
    make(RemoveGroup{1});
    make(addGroup(m, {700, 700}));
    // The session traced: group 1 gets (100, 100) and (110, 105), and group 2 gets (400, 300) and
    // (410, 310). Then (110, 105) goes to the end of group 2 and (400, 300) is moved to (401,
    // 299). Group 1 loses its last spot and is removed. The new group takes 3, one past the
    // highest number, not the freed 1.
    const Measurement end = m;
    ASSERT_EQ(numbers(end), (std::vector<int>{2, 3}));
    EXPECT_TRUE((*end.group(2) == Group{2, {{401, 299}, {410, 310}, {110, 105}}}));

    // Undoing in reverse collects the redo edits. Applying those in reverse again replays the
    // session in its first order and must rebuild end exactly.
    std::vector<Edit> redos;
    for (auto it = undos.rbegin(); it != undos.rend(); ++it)
        redos.push_back(m.apply(*it));
    EXPECT_EQ(m, Measurement());
    for (auto it = redos.rbegin(); it != redos.rend(); ++it)
        m.apply(*it);
    EXPECT_EQ(m, end);
}

TEST(MeasurementTest, ANewGroupTakesTheNumberAfterTheHighest)
{
    Measurement m;
    // An empty measurement has no highest number, so numbering starts at 1.
    EXPECT_EQ(m.nextGroupNumber(), 1);
    m = fixture();
    EXPECT_EQ(m.nextGroupNumber(), 5);
    // A number freed below the highest is not taken again, so that the
    // observer's names for the groups stay as they were.
    m.apply(RemoveGroup{3});
    EXPECT_EQ(m.nextGroupNumber(), 5);
    // With 3 and 4 gone, only group 1 remains. The next number is 2, one past the highest.
    m.apply(RemoveGroup{4});
    EXPECT_EQ(m.nextGroupNumber(), 2);
}

TEST(MeasurementTest, PastTheLargestNumberTheLowestFreeOneIsTakenUntilNoneIsLeft)
{
    Measurement m;
    // The top number is taken, so there is no number after the highest. The lowest free one, 1, is
    // offered instead.
    m.apply(InsertGroup{Group{maxGroupNumber, {}}});
    EXPECT_EQ(m.nextGroupNumber(), 1);
    // Fills every number below maxGroupNumber except 17, leaving 17 as the only free number.
    for (int n = 1; n < maxGroupNumber; ++n)
        if (n != 17)
            m.apply(InsertGroup{Group{n, {}}});
    EXPECT_EQ(m.nextGroupNumber(), 17);
    // addGroup takes 17. With every number in use, nextGroupNumber returns 0 and addGroup throws
    // std::length_error rather than build an edit.
    m.apply(addGroup(m, {1, 1}));
    EXPECT_EQ(m.nextGroupNumber(), 0);
    EXPECT_THROW(addGroup(m, {1, 1}), std::length_error);
}

// A Sun of radius 1000 px at (1000, 1000), north up, B0 = 0.
const image::PictureView upright{{1000, 1000, 1000}, 0.0, 0.0, 0.0, false, 215.0};

// Projects a latitude and longitude through the upright view into the picture. With B0 = 0, every
// longitude used here lies within 80 degrees of the central meridian, so the dereferenced optional
// always holds a point.
PicturePoint at(double latDeg, double lonDeg) { return *image::pictureOf(upright, {latDeg, lonDeg}); }

TEST(NearestGroupTest, ProposesTheGroupNearestOnTheSun)
{
    Measurement groups;
    groups.apply(InsertGroup{Group{1, {at(0, 70)}}});
    groups.apply(InsertGroup{Group{2, {at(-20, 0), at(6, 80)}}});
    groups.apply(InsertGroup{Group{3, {{1000, 2010}}}}); // just off the disk, below the south limb
    const PicturePoint beside{3000, 1000};                // off the disk

    // Both groups have their spot at the same place, and group 5 goes in first. The tie row
    // therefore shows that the lower number wins, not the earlier group.
    Measurement tie;
    tie.apply(InsertGroup{Group{5, {at(0, 10)}}});
    tie.apply(InsertGroup{Group{2, {at(0, 10)}}});

    // A point gets the group with the spot nearest to it on the Sun, not in picture pixels. Every
    // spot of a group is considered. Spots off the disk are left out, and a point off the disk
    // gets no group.
    const struct {
        const char* name;
        const Measurement& measurement;
        PicturePoint point;
        std::optional<int> group;
    } rows[] = {
        // Near the west limb group 1 is 45 px away in the picture but 10
        // degrees on the Sun; group 2's spot is 105 px and 6 degrees away.
        {"foreshortened near the limb", groups, at(0, 80), 2},
        {"the nearest spot of a group counts, not its first", groups, at(5, 75), 2},
        {"near the centre", groups, at(0, 50), 1},
        {"a group whose spots are all off the disk is not proposed", groups, at(-85, 0), 2},
        {"a point off the disk gets no proposal", groups, beside, std::nullopt},
        {"equally near: the lower number", tie, at(0, 0), 2},
        {"no groups", Measurement(), at(0, 0), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // nearestGroup returns an empty optional when no group can be proposed.
        EXPECT_EQ(nearestGroup(row.measurement, upright, row.point), row.group);
    }
}

} // namespace
