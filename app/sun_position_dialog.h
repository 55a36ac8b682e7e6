#pragma once

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QLabel;
class QPushButton;

// The item of the main window's B radio group nearest to |B0|: 0 to 7.
int nearestBItem(double b0);

// The dialog "Poloha Slunce": for a date and time of observation in the
// computer's local time, the Sun's B0, P, L0 and Carrington rotation, each
// with what it means to the observer, updated as the time changes. Its button
// asks the main window for the B item that fits; the dialog itself changes
// nothing outside it.
class SunPositionDialog : public QDialog {
    Q_OBJECT

public:
    explicit SunPositionDialog(const QDateTime& start, QWidget* parent = nullptr);

signals:
    // The user asks for this item of the B radio group, 0 to 7.
    void bItemChosen(int b);

private:
    void buildControls();
    // Recomputes and shows everything for the time in the edit.
    void showOrientation();
    void chooseB();

    int bItem_ = 0;

    QDateTimeEdit* time_ = nullptr;
    QLabel* zone_ = nullptr;
    QLabel* universalTime_ = nullptr;
    QLabel* b0_ = nullptr;
    QLabel* p_ = nullptr;
    QLabel* l0_ = nullptr;
    QLabel* rotation_ = nullptr;
    QLabel* upsideDownNote_ = nullptr;
    QPushButton* chooseB_ = nullptr;
    QLabel* chosenB_ = nullptr;
    QPushButton* close_ = nullptr;
};
