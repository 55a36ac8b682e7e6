#pragma once

#include "observation.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The form for an observation typed by hand in the log window, for a count
// at the eyepiece: the instant in UT, the observer and instrument (which it
// starts with as last remembered), the seeing in either scale, the groups
// and spots of each hemisphere and notes. "Zapsat" reads the form and
// offers the observation (entered); a text it cannot read is refused with
// a Czech message naming the field (refused). It remembers the observer and
// instrument of an observation the log took (accepted).
class ObservationEntry : public QGroupBox {
    Q_OBJECT

public:
    explicit ObservationEntry(QWidget* parent = nullptr);

    // The observation the form describes. Throws CommandError naming the
    // field that cannot be read.
    logbook::Observation observation() const;

    // The log took the observation: remembers the observer and instrument
    // and clears the counts and notes for the next one.
    void accepted();

signals:
    void entered(const logbook::Observation& observation);
    void refused(const QString& message);

private:
    void enter();

    QLineEdit* time_ = nullptr;
    QLineEdit* observer_ = nullptr;
    QLineEdit* instrument_ = nullptr;
    QComboBox* aavso_ = nullptr;
    QComboBox* calm_ = nullptr;
    QComboBox* sharp_ = nullptr;
    QSpinBox* gNorth_ = nullptr;
    QSpinBox* fNorth_ = nullptr;
    QSpinBox* gSouth_ = nullptr;
    QSpinBox* fSouth_ = nullptr;
    QLineEdit* notes_ = nullptr;
    QPushButton* write_ = nullptr;
};
