#pragma once

#include "observation.h"

#include <QAbstractTableModel>

#include <vector>

// Feeds the log window's table: a row for each observation of the month
// shown, in the order of their instants, with the date, UT, observer,
// seeing, the counts g, f and R with those of each hemisphere, the
// instrument, notes and source. The fields the observer gives are edited in
// place: the model reads the typed text and asks for the change
// (changeRequested), which the window writes to the log; it changes its
// rows only when given them anew (setObservations). A text it cannot read
// is refused with a Czech message naming the field (editRefused).
class ObservationTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        dateColumn,
        utColumn,
        observerColumn,
        aavsoColumn,
        calmColumn,
        sharpColumn,
        gColumn,
        gNorthColumn,
        gSouthColumn,
        fColumn,
        fNorthColumn,
        fSouthColumn,
        rColumn,
        rNorthColumn,
        rSouthColumn,
        sourceColumn,
        instrumentColumn,
        notesColumn,
        columnCount_
    };

    explicit ObservationTableModel(QObject* parent = nullptr);

    void setObservations(std::vector<logbook::Observation> observations);
    const std::vector<logbook::Observation>& observations() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Whether the observer may change a column's field.
    static bool editable(int column);

signals:
    void changeRequested(const logbook::Observation& before, const logbook::Observation& after);
    void editRefused(const QString& message);

private:
    QString text(const logbook::Observation& o, int column) const;

    std::vector<logbook::Observation> rows_;
};
