#pragma once

#include "measurement.h"
#include "proposal.h"
#include "spot_position.h"

#include <QAbstractItemModel>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// The measurement of a picture as the table of groups and spots shows it:
// a row for each group (its number and count of spots, the mean position
// of its spots on the disk, and the number the observer's log proposes for
// it) with a row under it for each of its
// spots (all their values). The model holds the measurement, and every
// change goes through it, so that a view updates the rows an edit touched
// instead of the whole table (a measurement may hold thousands of spots).
//
// After the measured groups come the groups the detector proposes, a row
// each ("návrh", in a colour of their own): the number each would take,
// its position, spots, area and suggested class. They are no part of the
// measurement; accepting one is an edit like any other.
//
// A group's class is edited in its cell: the model passes the letter
// chosen to the class editor (setClassEditor), which makes the edit.
class SpotsTableModel : public QAbstractItemModel {
public:
    enum Column {
        nameColumn,
        latColumn,
        cmdColumn,
        carrColumn,
        radiiColumn,
        paColumn,
        locationColumn,
        areaColumn,
        classColumn,
        logColumn,
        columns
    };
    // The group number of a row (a proposal's: the number it would take),
    // its spot's place in the group (from 0; -1 on a group's row), and
    // whether the row is a proposal's.
    static constexpr int groupRole = Qt::UserRole;
    static constexpr int spotRole = Qt::UserRole + 1;
    static constexpr int proposalRole = Qt::UserRole + 2;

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

    // The column "Deník": the number the log proposes for each group, with
    // the match's distance (picture_log.h), by the group's number here; a
    // group not named has the cell empty.
    void setLogNumbers(std::map<int, QString> texts);

    // The proposals shown after the groups, in their order; replacing them
    // returns those that were there.
    const std::vector<detect::Proposal>& proposals() const { return proposals_; }
    std::vector<detect::Proposal> replaceProposals(std::vector<detect::Proposal> proposals);
    // The proposal that would take this number, or nullptr.
    const detect::Proposal* proposal(int number) const;

    // Called with a group's number and the class chosen in its cell
    // (nothing for none).
    void setClassEditor(std::function<void(int group, std::optional<char> zurichClass)> editor);

    QModelIndex groupIndex(int number) const;
    QModelIndex spotIndex(int group, std::size_t index) const;
    QModelIndex proposalIndex(int number) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    int groupRow(int number) const;
    int proposalRow(int number) const;
    QString cell(const measure::Group& group, int spot, int column) const;
    QString proposalCell(const detect::Proposal& proposal, int column) const;
    QString meanPositionCell(const std::vector<image::PicturePoint>& points, int column) const;
    // The rows of a group whose texts changed: its own and its spots' from
    // `firstSpot` on (their numbers follow their places).
    void groupChanged(int number, std::size_t firstSpot);

    measure::Measurement measurement_;
    std::optional<measure::SunInPicture> sun_;
    std::map<int, QString> logNumbers_;
    std::vector<detect::Proposal> proposals_;
    std::function<void(int, std::optional<char>)> classEditor_;
};
