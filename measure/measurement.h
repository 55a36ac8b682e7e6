#pragma once

// The sunspots measured on one picture: numbered groups, each with its spots
// as points of the picture, and the edits that change them. Every edit
// returns the edit that undoes it, so that an undo stack can wrap each one:
// apply an edit, keep what it returns, and apply that to undo; applying what
// the undo returned redoes it.

#include "picture_view.h"

#include <cstddef>
#include <variant>
#include <vector>

namespace measure {

// The largest group number, and how far from the picture's origin (in
// pixels, on either axis) a point may lie: ten times the largest picture
// whose geometry the image core vouches for.
inline constexpr int maxGroupNumber = 9999;
inline constexpr double maxCoordinate = 1e6;

// A group of spots. Its number is the observer's name for it, 1 to
// maxGroupNumber, kept when other groups come and go. Its spots are in the
// order they were placed; a spot's number is its place in that order,
// counted from 1.
struct Group {
    int number = 1;
    std::vector<image::PicturePoint> spots;
};

// The same number and the same spots, coordinate for coordinate.
bool operator==(const Group& a, const Group& b);

// Whether a picture point is one a measurement can hold: both coordinates
// finite and within maxCoordinate of the origin.
bool holdablePoint(const image::PicturePoint& point);

// A new group, with its spots, among the others.
struct InsertGroup {
    Group group;
};
// Removes the group with this number and its spots.
struct RemoveGroup {
    int number = 1;
};
// A new spot at place `index` (from 0) of a group, `index` at most the
// group's count of spots.
struct InsertSpot {
    int group = 1;
    std::size_t index = 0;
    image::PicturePoint at;
};
struct RemoveSpot {
    int group = 1;
    std::size_t index = 0;
};
// Moves a spot to another place in the picture.
struct MoveSpot {
    int group = 1;
    std::size_t index = 0;
    image::PicturePoint to;
};
// Takes a spot out of one group and puts it at place `toIndex` of another
// (or of the same group, as places are counted after taking it out).
struct TransferSpot {
    int fromGroup = 1;
    std::size_t fromIndex = 0;
    int toGroup = 1;
    std::size_t toIndex = 0;
};

using Edit = std::variant<InsertGroup, RemoveGroup, InsertSpot, RemoveSpot, MoveSpot, TransferSpot>;

class Measurement {
public:
    // The groups in the order of their numbers.
    const std::vector<Group>& groups() const { return groups_; }

    // The group with this number, or nullptr.
    const Group* group(int number) const;

    // The number for a new group: one more than the highest in use (1 for
    // the first), or, once that would pass maxGroupNumber, the lowest number
    // not in use; 0 when every number is taken.
    int nextGroupNumber() const;

    // Applies an edit and returns the edit that undoes it. An edit that does
    // not fit the measurement (a group number in use or not there, a number
    // or point out of range, a place past the end) throws
    // std::invalid_argument saying which, and changes nothing.
    Edit apply(const Edit& edit);

    bool operator==(const Measurement&) const = default;

private:
    Edit insertGroup(const InsertGroup& e);
    Edit removeGroup(const RemoveGroup& e);
    Edit insertSpot(const InsertSpot& e);
    Edit removeSpot(const RemoveSpot& e);
    Edit moveSpot(const MoveSpot& e);
    Edit transferSpot(const TransferSpot& e);

    Group& existingGroup(int number);
    // Where the group with this number is, or would go.
    std::vector<Group>::const_iterator placeOf(int number) const;

    std::vector<Group> groups_;
};

// The edits the window makes, built for the measurement as it stands:
//   addGroup         a new group (nextGroupNumber()) with its first spot at
//                    `at`; throws std::length_error when every number is
//                    taken
//   addSpot          a spot at `at` after the last one of group `group`
//   moveSpotToGroup  spot `index` of group `from` after the last spot of
//                    group `to`
// They check nothing else: apply() does.
Edit addGroup(const Measurement& measurement, const image::PicturePoint& at);
Edit addSpot(const Measurement& measurement, int group, const image::PicturePoint& at);
Edit moveSpotToGroup(const Measurement& measurement, int from, std::size_t index, int to);

// An edit with what it implies: a spot removed from its group, or moved to
// another, takes along the group it leaves empty, as a group is the spots
// the observer placed in it. Returns the edit, followed by the removal of
// that group where there is one; apply() judges whether they fit.
std::vector<Edit> leavingNoEmptyGroup(const Measurement& measurement, const Edit& edit);

} // namespace measure
