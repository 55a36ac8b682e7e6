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
// with what it means to the observer, updated as the time changes. Its
// buttons ask the main window for the B item that fits, or for the grid of
// the instant shown; the dialog itself changes nothing outside it.
class SunPositionDialog : public QDialog {
    Q_OBJECT

public:
    explicit SunPositionDialog(const QDateTime& start, QWidget* parent = nullptr);

signals:
    // The user asks for this item of the B radio group, 0 to 7.
    void bItemChosen(int b);
    // The user asks for the grid of the instant shown, in the window "Síť pro
    // datum"; the dialog closes (accepted) right after, so that the window
    // can open where the modal dialog no longer blocks it.
    void dateGridChosen(const QDateTime& instant);
    // The user asks for a picture of the Sun, in the window "Snímek Slunce";
    // the dialog closes (accepted) right after, as for the grid.
    void pictureChosen();

private:
    void buildControls();
    // Recomputes and shows everything for the time in the edit.
    void showOrientation();
    void chooseB();
    void chooseDateGrid();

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
    QPushButton* dateGrid_ = nullptr;
    QPushButton* picture_ = nullptr;
    QPushButton* close_ = nullptr;
};
