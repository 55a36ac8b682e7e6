// The table of groups and spots as a model: every edit and its undoing
// told to the views as the rows it inserts, removes, moves or changes,
// never as a reset, with every row where the measurement has it; the row
// selected stays with its spot wherever an edit takes it.

#include "measure/spots_table_model.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

using measure::Edit;
using measure::Group;

// The picture view given to the model by the first test's setSun, before any edit is applied.
const image::PictureView view{{400.0, 300.0, 250.0}, -7.25, -22.7, 0.0, false};

// Every row where the measurement has it: a group's row at the top level
// with its spots under it, each knowing its group and place.
void expectRowsOf(const SpotsTableModel& model)
{
    const std::vector<Group>& groups = model.measurement().groups();
    // Asserted rather than expected, so that a count mismatch stops before groups[g] is read past
    // its end.
    ASSERT_EQ(model.rowCount(), static_cast<int>(groups.size()));
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        EXPECT_FALSE(group.parent().isValid());
        EXPECT_EQ(group.data(SpotsTableModel::groupRole).toInt(), groups[g].number);
        // Group rows answer -1 for the spot role, which tells them apart from spot rows.
        EXPECT_EQ(group.data(SpotsTableModel::spotRole).toInt(), -1);
        ASSERT_EQ(model.rowCount(group), static_cast<int>(groups[g].spots.size()));
        for (int s = 0; s < model.rowCount(group); ++s) {
            // Spot indexes are taken at latColumn rather than column 0, so parent and roles are
            // checked on a column other than the first.
            const QModelIndex spot = model.index(s, SpotsTableModel::latColumn, group);
            EXPECT_EQ(spot.parent(), group);
            EXPECT_EQ(spot.data(SpotsTableModel::groupRole).toInt(), groups[g].number);
            EXPECT_EQ(spot.data(SpotsTableModel::spotRole).toInt(), s);
            // Spots must have no children; the question is asked of column 0, where children of a
            // tree row hang.
            EXPECT_EQ(model.rowCount(spot.siblingAtColumn(0)), 0);
        }
    }
}

// The table as text: each group's name cell, and its spots' under it.
std::vector<QString> names(const QAbstractItemModel& model)
{
    std::vector<QString> shown;
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        // Depth first: each group's name cell, then those of its spots. So the list shows both
        // order and nesting.
        shown.push_back(group.data().toString());
        for (int s = 0; s < model.rowCount(group); ++s)
            shown.push_back(model.index(s, 0, group).data().toString());
    }
    return shown;
}

TEST(SpotsTableModelTest, EditsAreToldAsTheRowsTheyChange)
{
    SpotsTableModel model;
    // The spy is attached before setSun, so a reset caused by setting the sun also fails the final
    // count.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setSun(measure::SunInPicture{view, 283.8, 2161.2});
    // Each edit is applied after the ones above it, with the whole table expected afterwards. For
    // example, InsertSpot{2, 0, …} puts the new spot first, so the old 2.1 becomes 2.2.
    const struct {
        const char* name;
        Edit edit;
        std::vector<QString> shown;
    } rows[] = {
        {"a first group", measure::InsertGroup{Group{2, {{400, 300}}}}, {"2 (1 skvrna)", "2.1"}},
        {"a group before it", measure::InsertGroup{Group{1, {{300, 250}}}},
         {"1 (1 skvrna)", "1.1", "2 (1 skvrna)", "2.1"}},
        {"a spot first in a group renumbers the others", measure::InsertSpot{2, 0, {410, 310}},
         {"1 (1 skvrna)", "1.1", "2 (2 skvrny)", "2.1", "2.2"}},
        {"a spot to another group", measure::TransferSpot{2, 1, 1, 0},
         {"1 (2 skvrny)", "1.1", "1.2", "2 (1 skvrna)", "2.1"}},
        {"a spot to the end of its own group", measure::TransferSpot{1, 0, 1, 1},
         {"1 (2 skvrny)", "1.1", "1.2", "2 (1 skvrna)", "2.1"}},
        {"a spot moved in the picture", measure::MoveSpot{1, 0, {350, 280}},
         {"1 (2 skvrny)", "1.1", "1.2", "2 (1 skvrna)", "2.1"}},
        {"a spot removed", measure::RemoveSpot{1, 1}, {"1 (1 skvrna)", "1.1", "2 (1 skvrna)", "2.1"}},
        {"a group removed", measure::RemoveGroup{1}, {"2 (1 skvrna)", "2.1"}},
    };
    std::vector<Edit> undos;
    // Starts with the empty table, so states[i] is the table as it was before rows[i] was applied.
    std::vector<std::vector<QString>> states{{}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // apply returns the edit that undoes the one it applied.
        undos.push_back(model.apply(row.edit));
        EXPECT_EQ(names(model), row.shown);
        expectRowsOf(model);
        states.push_back(row.shown);
    }
    // Undoes in reverse order. The post-decrement runs i from size−1 down to 0 and stops without
    // the unsigned value wrapping.
    for (std::size_t i = undos.size(); i-- > 0;) {
        SCOPED_TRACE(std::string("undo of: ") + rows[i].name);
        model.apply(undos[i]);
        EXPECT_EQ(names(model), states[i]);
        expectRowsOf(model);
    }
    EXPECT_EQ(resets.count(), 0);
}

TEST(SpotsTableModelTest, TheSelectedSpotStaysSelectedWhereverItGoes)
{
    SpotsTableModel model;
    model.apply(measure::InsertGroup{Group{3, {{400, 300}, {410, 300}}}});
    model.apply(measure::InsertGroup{Group{5, {{300, 300}}}});
    QItemSelectionModel selection(&model);
    selection.select(model.spotIndex(3, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Returns the group and spot roles of the single selected row, or (0, 0) when no rows or
    // several rows are selected.
    const auto selected = [&] {
        const QModelIndexList rows = selection.selectedRows();
        return rows.size() == 1 ? std::pair(rows[0].data(SpotsTableModel::groupRole).toInt(),
                                            rows[0].data(SpotsTableModel::spotRole).toInt())
                                : std::pair(0, 0);
    };
    // Group 1 is inserted above group 3, which moves group 3's row down one place; the selection
    // must follow it.
    model.apply(measure::InsertGroup{Group{1, {{350, 350}}}});
    EXPECT_EQ(selected(), std::pair(3, 1));
    // Removing the spot before the selected one renumbers the selected spot from 1 to 0.
    model.apply(measure::RemoveSpot{3, 0});
    EXPECT_EQ(selected(), std::pair(3, 0));
    model.apply(measure::TransferSpot{3, 0, 5, 1});
    EXPECT_EQ(selected(), std::pair(5, 1));
}

TEST(SpotsTableModelTest, ARefusedEditChangesNoRow)
{
    SpotsTableModel model;
    model.apply(measure::InsertGroup{Group{1, {{400, 300}}}});
    // Attached after the setup insert, so it counts only what the refused edits do.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    // Place 5 is asked for in a group holding one spot.
    EXPECT_THROW(model.apply(measure::InsertSpot{1, 5, {1, 1}}), std::invalid_argument);
    // The group number 1 is already in use.
    EXPECT_THROW(model.apply(measure::InsertGroup{Group{1, {}}}), std::invalid_argument);
    // Each edit was refused before any row insertion was announced to the views.
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(names(model), (std::vector<QString>{"1 (1 skvrna)", "1.1"}));
}

} // namespace
