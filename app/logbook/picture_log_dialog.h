#pragma once

#include "group_numbering.h"
#include "observation.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The dialog "Zapsat do deníku" of the window "Snímek Slunce": the
// observation of the measured picture with what the observer adds to it
// (the observer's code and instrument, which it starts with as last
// remembered, the seeing in either scale, notes), the day's counts as
// measured, and each group with the number the log proposes (the same group
// as one of the last days, a new one, or the possible return of one after
// a rotation), which the observer may change. "Zapsat" writes through the
// function given; what the log refuses (its checks name the field in
// Czech), or a log that is busy, damaged or newer, is said in the dialog,
// which stays open, and nothing is written. After a write the observer and
// instrument are remembered and the dialog closes (accepted).
class PictureLogDialog : public QDialog {
    Q_OBJECT

public:
    // What writes the observation, with its groups numbered as chosen;
    // throws logbook::LogbookError or CommandError when it does not.
    using Writer = std::function<logbook::PictureWrite(const logbook::Observation&)>;

    // `observation` is the picture's (its groups in the order of
    // `numbers`, their numbers those of the measurement), `numbers` the
    // log's proposals for its groups.
    PictureLogDialog(logbook::Observation observation, std::vector<logbook::GroupNumber> numbers, Writer writer,
                     QWidget* parent);

    // The observation as the dialog now describes it. Throws CommandError
    // naming a field that cannot be read.
    logbook::Observation observation() const;

    // "Zapsat".
    void write();

    // What the last write did, once the dialog is accepted.
    const logbook::PictureWrite& written() const { return written_; }
    // Why the last "Zapsat" wrote nothing, empty when it wrote.
    QString problem() const;

private:
    void showProblem(const QString& message);

    logbook::Observation observation_;
    std::vector<logbook::GroupNumber> numbers_;
    Writer writer_;
    logbook::PictureWrite written_;

    QLineEdit* observer_ = nullptr;
    QLineEdit* instrument_ = nullptr;
    QComboBox* aavso_ = nullptr;
    QComboBox* calm_ = nullptr;
    QComboBox* sharp_ = nullptr;
    QLineEdit* notes_ = nullptr;
    QTableWidget* groups_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* write_ = nullptr;
};
