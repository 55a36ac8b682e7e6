#pragma once

#include "measurement.h"
#include "spot_position.h"

#include <QAbstractItemModel>

#include <optional>

// The measurement of a picture as the table of groups and spots shows it:
// a row for each group (its number and count of spots, and the mean
// position of its spots on the disk) with a row under it for each of its
// spots (all their values). The model holds the measurement, and every
// change goes through it, so that a view updates the rows an edit touched
// instead of the whole table (a measurement may hold thousands of spots).
//
// Rows of another kind under a group (spots proposed by a detector, to be
// accepted as edits) would come after its spots; a row's kind is its
// spotRole value.
class SpotsTableModel : public QAbstractItemModel {
public:
    enum Column { nameColumn, latColumn, cmdColumn, carrColumn, radiiColumn, paColumn, locationColumn, columns };
    // The group number of a row, and its spot's place in the group (from
    // 0; -1 on a group's row).
    static constexpr int groupRole = Qt::UserRole;
    static constexpr int spotRole = Qt::UserRole + 1;

    explicit SpotsTableModel(QObject* parent = nullptr);

    const measure::Measurement& measurement() const { return measurement_; }

    // Applies an edit and returns the edit that undoes it, as
    // measure::Measurement::apply does: an edit that does not fit throws
    // std::invalid_argument and changes nothing.
    measure::Edit apply(const measure::Edit& edit);
    // Puts a whole measurement in place of this one (a file opened) and
    // returns the one that was there.
    measure::Measurement replace(measure::Measurement measurement);

    // How the Sun stands in the picture, which the positions are read with;
    // nothing without a time or a disk. Every position is shown anew.
    void setSun(const std::optional<measure::SunInPicture>& sun);
    const std::optional<measure::SunInPicture>& sun() const { return sun_; }

    QModelIndex groupIndex(int number) const;
    QModelIndex spotIndex(int group, std::size_t index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int groupRow(int number) const;
    QString cell(const measure::Group& group, int spot, int column) const;
    // The rows of a group whose texts changed: its own and its spots' from
    // `firstSpot` on (their numbers follow their places).
    void groupChanged(int number, std::size_t firstSpot);

    measure::Measurement measurement_;
    std::optional<measure::SunInPicture> sun_;
};
