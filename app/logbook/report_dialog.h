#pragma once

#include "civil_date.h"
#include "month_report.h"
#include "observation.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The dialog "Hlášení za měsíc": a month's report for a network (AAVSO,
// BAA, or the CSV of every field) shown as it will be saved, with what it
// leaves out and why, and saved through the program's atomic save.
class ReportDialog : public QDialog {
    Q_OBJECT

public:
    // The month's observations, as the log window shows them.
    ReportDialog(const logbook::Month& month, std::vector<logbook::Observation> observations,
                 QWidget* parent = nullptr);

    // The report shown, empty while a report cannot be made.
    const QString& reportText() const { return text_; }

    // The name the save dialog proposes: aavso-2024-05.txt, baa-2024-05.txt,
    // denik-2024-05.csv.
    QString proposedName() const;

    // Writes the report shown to a file. Throws CommandError naming the file
    // when it cannot be written.
    void saveTo(const QString& path) const;

private:
    void showReport();
    void save();
    logbook::ReportFormat format() const;

    logbook::Month month_;
    std::vector<logbook::Observation> observations_;
    QString text_;
    QComboBox* format_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QLabel* leftOut_ = nullptr;
    QPushButton* save_ = nullptr;
};
