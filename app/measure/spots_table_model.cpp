/*
 * Presents a measure::Measurement as a two-level Qt tree, with group rows at the top and spot rows
 * under each group. A spot row's internal id is its group's number, not a row, so its parent is
 * found again after any edit. Every change goes through apply: it runs the edit on a copy, then
 * swaps it in between the matching begin/end insert, remove or move notification, and re-announces
 * the rows whose texts shifted. replace resets the whole model. Cell texts are computed on each
 * call from the stored measurement and sun_, so setSun marks every value cell as changed.
 */
#include "measure/spots_table_model.h"

#include "location_text.h"
#include "measure/spot_texts.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace {

// A row's internal id: the group's number for a spot's row, and the number
// beyond groupRowTag for the group's own row. Numbers stay with their groups
// while others come and go, so a row's parent is found again after any
// edit. Ids that differ in their low bits keep Qt's hash of persistent
// indexes (the tree's expanded groups) spread: with one id for every group
// row, closing a window with thousands of groups took minutes.
constexpr quintptr groupRowTag = quintptr(1) << 20;

// Example: group 7's own row gets id 1048576 + 7 = 1048583, while each of its spot rows gets id 7;
// isGroupRow tells the two apart only while group numbers stay below the tag.
quintptr groupRowId(int number) { return groupRowTag + static_cast<quintptr>(number); }
bool isGroupRow(const QModelIndex& index) { return index.internalId() >= groupRowTag; }

// "2 skvrny", Czech plural.
QString spotsText(std::size_t n)
{
    // Czech count forms: 1 takes "skvrna", 2 to 4 take "skvrny", and every other count, 0 and 5
    // on, takes "skvrn", e.g. 0 gives "0 skvrn" and 12 gives "12 skvrn".
    if (n == 1)
        return QStringLiteral("1 skvrna");
    if (n >= 2 && n <= 4)
        return QStringLiteral("%1 skvrny").arg(n);
    return QStringLiteral("%1 skvrn").arg(n);
}

QString positionCell(const measure::SpotPosition& p, int column)
{
    // nameColumn is not handled here, because cell formats it before calling this function; it
    // falls through to an empty string.
    switch (column) {
    case SpotsTableModel::latColumn:
        return czechSigned(p.latDeg, shownAngleDecimals);
    case SpotsTableModel::cmdColumn:
        return czechSigned(p.cmdDeg, shownAngleDecimals);
    case SpotsTableModel::carrColumn:
        return czechAngle360(p.carringtonDeg, shownAngleDecimals);
    case SpotsTableModel::radiiColumn:
        return czechFixed(p.radii, shownRadiiDecimals);
    case SpotsTableModel::paColumn:
        return czechAngle360(p.positionAngleDeg, shownPositionAngleDecimals);
    case SpotsTableModel::locationColumn:
        return QString::fromStdString(measure::locationText(p.latDeg, p.cmdDeg));
    }
    return {};
}

} // namespace

SpotsTableModel::SpotsTableModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

// A binary search by number, so it relies on groups() being sorted by ascending number. For a
// number that is absent it returns the row where that group would go, e.g. numbers 3, 8 and 12
// with number 10 give row 2. apply calls it before committing, which gives the insertion row for
// InsertGroup and the current row for RemoveGroup.
int SpotsTableModel::groupRow(int number) const
{
    const std::vector<measure::Group>& groups = measurement_.groups();
    const auto it = std::lower_bound(groups.begin(), groups.end(), number,
                                     [](const measure::Group& g, int n) { return g.number < n; });
    return static_cast<int>(it - groups.begin());
}

QModelIndex SpotsTableModel::groupIndex(int number) const
{
    // Only an existing group gets an index, always in column 0 with its group-row id; apply uses
    // it as the parent of spot insertions, removals and moves.
    return measurement_.group(number) ? createIndex(groupRow(number), 0, groupRowId(number)) : QModelIndex();
}

QModelIndex SpotsTableModel::spotIndex(int group, std::size_t index) const
{
    const measure::Group* g = measurement_.group(group);
    // The index keeps the group's number as its id and the spot's place as its row; a missing
    // group or a place past the end gives an invalid index.
    return g && index < g->spots.size() ? createIndex(static_cast<int>(index), 0, static_cast<quintptr>(group))
                                        : QModelIndex();
}

measure::Edit SpotsTableModel::apply(const measure::Edit& edit)
{
    // Tried on a copy first, so that the views are told only of a change
    // that is made.
    measure::Measurement next = measurement_;
    // next.apply throws on an edit that does not fit before any begin call is made, so the model
    // and its views are left exactly as they were.
    measure::Edit undo = next.apply(edit);
    // Each branch calls commit between its begin and end notifications: Qt needs the data to
    // change only after begin, and the row numbers given to begin are read from the old
    // measurement.
    const auto commit = [&] { measurement_ = std::move(next); };
    if (const auto* e = std::get_if<measure::InsertGroup>(&edit)) {
        const int row = groupRow(e->group.number);
        beginInsertRows({}, row, row);
        commit();
        endInsertRows();
    } else if (const auto* e = std::get_if<measure::RemoveGroup>(&edit)) {
        const int row = groupRow(e->number);
        beginRemoveRows({}, row, row);
        commit();
        endRemoveRows();
    } else if (const auto* e = std::get_if<measure::InsertSpot>(&edit)) {
        const int row = static_cast<int>(e->index);
        beginInsertRows(groupIndex(e->group), row, row);
        commit();
        endInsertRows();
        // The spots after the inserted one moved up a place, and their names follow their places;
        // the group's count and mean also changed, so the refresh starts at the new spot.
        groupChanged(e->group, e->index);
    } else if (const auto* e = std::get_if<measure::RemoveSpot>(&edit)) {
        const int row = static_cast<int>(e->index);
        beginRemoveRows(groupIndex(e->group), row, row);
        commit();
        endRemoveRows();
        groupChanged(e->group, e->index);
    } else if (const auto* e = std::get_if<measure::MoveSpot>(&edit)) {
        // A moved spot keeps its row. Only its own values, the spots after it and the group's mean
        // need refreshing.
        commit();
        groupChanged(e->group, e->index);
    } else if (const auto* e = std::get_if<measure::TransferSpot>(&edit)) {
        const int from = static_cast<int>(e->fromIndex);
        // Qt counts the destination before the row leaves; the edit after.
        const int to = static_cast<int>(e->toIndex) + (e->fromGroup == e->toGroup && e->toIndex > e->fromIndex);
        // beginMoveRows returns false for a move Qt rejects, such as one onto its own place; the
        // measurement is committed either way, but endMoveRows is called only for a move that
        // began.
        const bool moved = beginMoveRows(groupIndex(e->fromGroup), from, from, groupIndex(e->toGroup), to);
        commit();
        if (moved)
            endMoveRows();
        // Within one group, every place from the lower of the two ends shifts, so the refresh
        // starts there. Across groups, the source group changes from fromIndex on.
        groupChanged(e->fromGroup, std::min(e->fromIndex, e->fromGroup == e->toGroup ? e->toIndex : e->fromIndex));
        groupChanged(e->toGroup, e->toIndex);
    }
    return undo;
}

measure::Measurement SpotsTableModel::replace(measure::Measurement measurement)
{
    beginResetModel();
    // The old measurement is swapped out and returned to the caller. A full reset is used because
    // every row may differ.
    std::swap(measurement_, measurement);
    endResetModel();
    return measurement;
}

void SpotsTableModel::setSun(const std::optional<measure::SunInPicture>& sun)
{
    sun_ = sun;
    const int groups = static_cast<int>(measurement_.groups().size());
    if (groups == 0)
        return;
    // Top-level rows only; the name column is left out because names do not depend on the Sun.
    emit dataChanged(index(0, latColumn), index(groups - 1, columns - 1));
    // dataChanged ranges must share one parent, so each group's spots are announced separately. An
    // empty group is skipped because spotIndex(…, 0) would be invalid for it.
    for (const measure::Group& g : measurement_.groups())
        if (!g.spots.empty())
            emit dataChanged(spotIndex(g.number, 0).siblingAtColumn(latColumn),
                             spotIndex(g.number, g.spots.size() - 1).siblingAtColumn(columns - 1));
}

void SpotsTableModel::groupChanged(int number, std::size_t firstSpot)
{
    const QModelIndex group = groupIndex(number);
    // The group may have just been removed, in which case there is nothing left to refresh.
    if (!group.isValid())
        return;
    emit dataChanged(group, group.siblingAtColumn(columns - 1));
    const std::size_t spots = measurement_.group(number)->spots.size();
    if (firstSpot < spots)
        emit dataChanged(spotIndex(number, firstSpot), spotIndex(number, spots - 1).siblingAtColumn(columns - 1));
}

QModelIndex SpotsTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columns)
        return {};
    const std::vector<measure::Group>& groups = measurement_.groups();
    // Top-level rows are the groups in stored order, each tagged with its group-row id.
    if (!parent.isValid())
        return row < static_cast<int>(groups.size())
                   ? createIndex(row, column, groupRowId(groups[static_cast<std::size_t>(row)].number))
                   : QModelIndex();
    // Children exist only under a group row, which keeps the tree two levels deep; the parent's
    // row is reread from the current groups vector.
    if (!isGroupRow(parent) || parent.row() >= static_cast<int>(groups.size()))
        return {};
    const measure::Group& group = groups[static_cast<std::size_t>(parent.row())];
    return row < static_cast<int>(group.spots.size())
               ? createIndex(row, column, static_cast<quintptr>(group.number))
               : QModelIndex();
}

QModelIndex SpotsTableModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || isGroupRow(child))
        return {};
    // A spot row's id is its group's number, so the parent's row is found by searching for that
    // number and stays right after groups before it come or go.
    const int number = static_cast<int>(child.internalId());
    return createIndex(groupRow(number), 0, groupRowId(number));
}

int SpotsTableModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(measurement_.groups().size());
    // Only column 0 of a group row has children, as Qt tree views expect.
    if (parent.column() != 0 || !isGroupRow(parent))
        return 0;
    return static_cast<int>(measurement_.groups()[static_cast<std::size_t>(parent.row())].spots.size());
}

int SpotsTableModel::columnCount(const QModelIndex&) const { return columns; }

QVariant SpotsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool groupRow = isGroupRow(index);
    // Example: id 1048583 gives group 7 with spot -1, and id 7 on row 2 gives group 7, spot 2.
    const int number = static_cast<int>(groupRow ? index.internalId() - groupRowTag : index.internalId());
    const int spot = groupRow ? -1 : index.row();
    if (role == groupRole)
        return number;
    if (role == spotRole)
        return spot;
    if (role != Qt::DisplayRole)
        return {};
    // Display text is built anew on every call; nothing is cached, which is why edits only need to
    // signal which rows changed.
    return cell(*measurement_.group(number), spot, index.column());
}

QString SpotsTableModel::cell(const measure::Group& group, int spot, int column) const
{
    if (spot >= 0) {
        if (column == nameColumn)
            return QStringLiteral("%1.%2").arg(group.number).arg(spot + 1);
        const std::optional<measure::SpotPosition> p =
            sun_ ? measure::spotPosition(*sun_, group.spots[static_cast<std::size_t>(spot)]) : std::nullopt;
        if (p)
            return positionCell(*p, column);
        // Without a position, only the latitude column says why. It shows the "mimo disk" text
        // when sun_ is set but spotPosition found no position, and a dash when no Sun is set; the
        // other columns stay empty.
        return column != latColumn ? QString() : sun_ ? QStringLiteral("mimo disk") : QStringLiteral("–");
    }
    if (column == nameColumn)
        return QStringLiteral("%1 (%2)").arg(group.number).arg(spotsText(group.spots.size()));
    // The group's own row: the mean position of its spots on the disk.
    double latSum = 0.0, cmdSum = 0.0;
    int onDisk = 0;
    for (const image::PicturePoint& point : group.spots)
        if (const std::optional<measure::SpotPosition> p = sun_ ? measure::spotPosition(*sun_, point) : std::nullopt) {
            latSum += p->latDeg;
            cmdSum += p->cmdDeg;
            ++onDisk;
        }
    // No spot on the disk, or no Sun at all, leaves every value column of the group row empty.
    if (onDisk == 0)
        return {};
    const double lat = latSum / onDisk, cmd = cmdSum / onDisk;
    switch (column) {
    case latColumn:
        return czechSigned(lat, shownAngleDecimals);
    case cmdColumn:
        return czechSigned(cmd, shownAngleDecimals);
    case carrColumn:
        // The group's Carrington longitude is L0 plus the mean CMD, normalized into 0 to 360, e.g.
        // L0 350 and CMD 20 give 10. The radii and PA columns fall through to empty for a group.
        return czechAngle360(measure::normalized360(sun_->l0Deg + cmd), shownAngleDecimals);
    case locationColumn:
        return QString::fromStdString(measure::locationText(lat, cmd));
    }
    return {};
}

QVariant SpotsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        // Indexed directly by section; each array holds one entry for each Column before
        // `columns`.
        static const char* const names[columns] = {"Skupina", "Šířka", "CMD", "Carr.", "r/R", "PA", "Poloha"};
        return QString::fromUtf8(names[section]);
    }
    if (role == Qt::ToolTipRole) {
        static const char* const tips[columns] = {
            "",
            "Heliografická šířka, + sever",
            "Délka od centrálního meridiánu, + západ, − východ",
            "Carringtonova délka",
            "Vzdálenost od středu disku v poloměrech disku",
            "Poziční úhel od světového severu přes východ",
            "",
        };
        // An empty tip string gives no tooltip at all rather than an empty one.
        return tips[section][0] ? QVariant(QString::fromUtf8(tips[section])) : QVariant();
    }
    return {};
}
