#pragma once

#include "civil_date.h"
#include "logbook_store.h"

#include <QWidget>

#include <memory>
#include <optional>

class LogbookEditing;
class ObservationEntry;
class ObservationTableModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

// The window "Deník pozorování": the observer's log, a month at a time. A
// table of the month's observations (editable in place, with undo and
// redo), the month's mean R and number of observing days under it, the
// groups of the observation chosen, a form for an observation counted at the
// eyepiece, and the month's reports and the log's plots.
//
// A log file that cannot be used (damaged, of a newer program, busy at
// opening) is reported in the window, which still opens, with nothing to
// edit; the file is left as it was.
class LogbookWindow : public QWidget {
    Q_OBJECT

public:
    // The window on the log file at `path`, showing the month of `month`.
    LogbookWindow(const QString& path, const logbook::Month& month, QWidget* parent = nullptr);
    ~LogbookWindow() override;

    // The log, or nullptr when the file could not be opened.
    logbook::Logbook* log() { return log_.get(); }
    LogbookEditing* editing() { return editing_; }

    logbook::Month month() const;
    void setMonth(const logbook::Month& month);

    // Reads the month from the log again.
    void reload();

    // Opens the report dialog and the plot window of the month shown.
    void openReports();
    void openPlots();

    // Imports the log's own CSV file; reports the outcome in a message box.
    void importCsv(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void showProblem(const QString& message);
    void showSelectedGroups();
    void removeSelected();
    void chooseImport();
    logbook::Selection selection() const;
    std::vector<logbook::Observation> selectedObservations() const;

    std::unique_ptr<logbook::Logbook> log_;
    LogbookEditing* editing_ = nullptr;
    ObservationTableModel* model_ = nullptr;
    std::int64_t seenChanges_ = 0;

    QPushButton* previous_ = nullptr;
    QDateEdit* month_ = nullptr;
    QPushButton* next_ = nullptr;
    QComboBox* observer_ = nullptr;
    QLabel* problem_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* redo_ = nullptr;
    QPushButton* reports_ = nullptr;
    QPushButton* plots_ = nullptr;
    QPushButton* import_ = nullptr;
    QTableWidget* groups_ = nullptr;
    ObservationEntry* entry_ = nullptr;
};
