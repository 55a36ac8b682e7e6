/*
 * Holds the groups of spots measured on one picture and applies the edits that change them. The
 * groups sit in one vector ordered by number, so placeOf finds a number, or the place it would
 * take, by bisection. apply sends each alternative of the Edit variant to its private handler.
 * Every handler checks all of its preconditions before it changes anything, then returns the edit
 * that restores the earlier state. The free functions build edits from the measurement as it
 * stands, leaving all checks to apply. leavingNoEmptyGroup adds the removal of a group that an
 * edit would leave empty.
 */
#include "measurement.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace measure {

namespace {

// 0 and negative numbers are refused, which leaves nextGroupNumber free to use 0 for "none left".
bool validNumber(int number) { return number >= 1 && number <= maxGroupNumber; }

// Every refusal from apply is a std::invalid_argument built here, so its message always starts
// with this prefix.
std::invalid_argument unfit(const std::string& what) { return std::invalid_argument("measurement edit: " + what); }

void checkPoint(const image::PicturePoint& point)
{
    if (!holdablePoint(point))
        throw unfit("a point not finite or farther than the largest picture");
}

// count is the number of valid places: the spot count when naming an existing spot, one more when
// naming a place to insert. For 3 spots, an insert accepts 0 to 3 and a removal 0 to 2.
void checkIndex(std::size_t index, std::size_t count, const char* what)
{
    if (index >= count)
        throw unfit(std::string(what) + " " + std::to_string(index) + " is past the end");
}

} // namespace

bool operator==(const Group& a, const Group& b)
{
    const auto samePoint = [](const image::PicturePoint& p, const image::PicturePoint& q) {
        return p.x == q.x && p.y == q.y;
    };
    // The four-iterator std::equal returns false when the lists differ in length, so a group with
    // an extra spot is never equal.
    return a.number == b.number &&
           std::equal(a.spots.begin(), a.spots.end(), b.spots.begin(), b.spots.end(), samePoint);
}

bool holdablePoint(const image::PicturePoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::fabs(point.x) <= maxCoordinate &&
           std::fabs(point.y) <= maxCoordinate;
}

// The groups are kept in the order of their numbers, so a number is found
// by bisection: a measurement of thousands of groups is read and edited in
// time that grows with its size, not with its square.
std::vector<Group>::const_iterator Measurement::placeOf(int number) const
{
    // Returns the first group whose number is not below `number`: the group itself, or the place
    // where inserting keeps the order.
    return std::lower_bound(groups_.begin(), groups_.end(), number,
                            [](const Group& g, int n) { return g.number < n; });
}

const Group* Measurement::group(int number) const
{
    const auto it = placeOf(number);
    // When the number is absent, placeOf lands on the next higher group or on end(), so the number
    // must be compared as well.
    return it == groups_.end() || it->number != number ? nullptr : &*it;
}

Group& Measurement::existingGroup(int number)
{
    const auto it = placeOf(number);
    if (it == groups_.end() || it->number != number)
        throw unfit("no group " + std::to_string(number));
    // placeOf is const and yields a const_iterator, so the mutable element is reached through its
    // offset.
    return groups_[static_cast<std::size_t>(it - groups_.begin())];
}

int Measurement::nextGroupNumber() const
{
    // With groups 1, 2, 4 and 9999 the highest is taken, so the loop below returns 3. With 3, 7
    // and 9999 it returns 1, because the first group is not 1.
    if (groups_.empty())
        return 1;
    if (groups_.back().number < maxGroupNumber)
        return groups_.back().number + 1;
    // The groups are in the order of their numbers: the first gap is the
    // lowest free number.
    int expected = 1;
    for (const Group& g : groups_) {
        if (g.number != expected)
            return expected;
        ++expected;
    }
    // Every number from 1 to maxGroupNumber is in use.
    return 0;
}

Edit Measurement::apply(const Edit& edit)
{
    // The final else handles TransferSpot, the sixth alternative of Edit; adding an alternative
    // needs a branch before it.
    return std::visit(
        [this](const auto& e) -> Edit {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, InsertGroup>)
                return insertGroup(e);
            else if constexpr (std::is_same_v<E, RemoveGroup>)
                return removeGroup(e);
            else if constexpr (std::is_same_v<E, InsertSpot>)
                return insertSpot(e);
            else if constexpr (std::is_same_v<E, RemoveSpot>)
                return removeSpot(e);
            else if constexpr (std::is_same_v<E, MoveSpot>)
                return moveSpot(e);
            else
                return transferSpot(e);
        },
        edit);
}

Edit Measurement::insertGroup(const InsertGroup& e)
{
    // Every check comes before the insert, so an unfit edit throws with groups_ unchanged.
    if (!validNumber(e.group.number))
        throw unfit("group number " + std::to_string(e.group.number) + " out of range");
    if (group(e.group.number))
        throw unfit("group " + std::to_string(e.group.number) + " exists");
    for (const image::PicturePoint& p : e.group.spots)
        checkPoint(p);
    // placeOf gives the place that keeps groups_ ordered; a group with the highest number goes
    // last without shifting the others.
    groups_.insert(placeOf(e.group.number), e.group);
    return RemoveGroup{e.group.number};
}

Edit Measurement::removeGroup(const RemoveGroup& e)
{
    Group& g = existingGroup(e.number);
    // The group is moved into the undo edit first; the emptied element is then erased by its
    // offset from data(), since g refers into groups_.
    InsertGroup undo{std::move(g)};
    groups_.erase(groups_.begin() + (&g - groups_.data()));
    return undo;
}

Edit Measurement::insertSpot(const InsertSpot& e)
{
    Group& g = existingGroup(e.group);
    // An insert may go anywhere from the front to just past the last spot.
    checkIndex(e.index, g.spots.size() + 1, "place");
    checkPoint(e.at);
    g.spots.insert(g.spots.begin() + static_cast<std::ptrdiff_t>(e.index), e.at);
    return RemoveSpot{e.group, e.index};
}

Edit Measurement::removeSpot(const RemoveSpot& e)
{
    Group& g = existingGroup(e.group);
    checkIndex(e.index, g.spots.size(), "spot");
    const auto it = g.spots.begin() + static_cast<std::ptrdiff_t>(e.index);
    // The point is copied into the undo edit before erase invalidates `it`.
    const InsertSpot undo{e.group, e.index, *it};
    g.spots.erase(it);
    return undo;
}

Edit Measurement::moveSpot(const MoveSpot& e)
{
    Group& g = existingGroup(e.group);
    checkIndex(e.index, g.spots.size(), "spot");
    checkPoint(e.to);
    // The undo edit holds the old position, so applying it moves the spot back.
    const MoveSpot undo{e.group, e.index, g.spots[e.index]};
    g.spots[e.index] = e.to;
    return undo;
}

Edit Measurement::transferSpot(const TransferSpot& e)
{
    Group& from = existingGroup(e.fromGroup);
    Group& to = existingGroup(e.toGroup);
    checkIndex(e.fromIndex, from.spots.size(), "spot");
    // Places in the target are counted after the spot has left its group.
    const std::size_t room = &from == &to ? to.spots.size() : to.spots.size() + 1;
    checkIndex(e.toIndex, room, "place");
    // The point is copied before erase, because from and to may be the same vector.
    const image::PicturePoint spot = from.spots[e.fromIndex];
    from.spots.erase(from.spots.begin() + static_cast<std::ptrdiff_t>(e.fromIndex));
    to.spots.insert(to.spots.begin() + static_cast<std::ptrdiff_t>(e.toIndex), spot);
    return TransferSpot{e.toGroup, e.toIndex, e.fromGroup, e.fromIndex};
}

Edit addGroup(const Measurement& measurement, const image::PicturePoint& at)
{
    const int number = measurement.nextGroupNumber();
    // nextGroupNumber returns 0 only when all maxGroupNumber numbers are taken.
    if (number == 0)
        throw std::length_error("measurement: every group number is taken");
    return InsertGroup{Group{number, {at}}};
}

Edit addSpot(const Measurement& measurement, int group, const image::PicturePoint& at)
{
    const Group* g = measurement.group(group);
    // For a missing group the place is 0; apply then refuses the edit because the group does not
    // exist.
    return InsertSpot{group, g ? g->spots.size() : 0, at};
}

Edit moveSpotToGroup(const Measurement& measurement, int from, std::size_t index, int to)
{
    const Group* target = measurement.group(to);
    std::size_t place = target ? target->spots.size() : 0;
    // Within one group the spot goes last, counted after it has left.
    if (from == to && place > 0)
        --place;
    return TransferSpot{from, index, to, place};
}

std::vector<Edit> leavingNoEmptyGroup(const Measurement& measurement, const Edit& edit)
{
    std::vector<Edit> edits{edit};
    std::optional<int> left;
    if (const auto* e = std::get_if<RemoveSpot>(&edit))
        left = e->group;
    else if (const auto* e = std::get_if<TransferSpot>(&edit); e && e->fromGroup != e->toGroup)
        left = e->fromGroup;
    // The count is read before the edit is applied, so `measurement` must be the state the edit
    // will change. The RemoveGroup comes after the edit, and they must be applied in that order,
    // because the group is empty only then.
    if (const Group* g = left ? measurement.group(*left) : nullptr; g && g->spots.size() == 1)
        edits.push_back(RemoveGroup{*left});
    return edits;
}

} // namespace measure
