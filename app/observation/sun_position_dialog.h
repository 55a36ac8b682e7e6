#pragma once

#include <QDateTime>
#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;
class TimeEntry;

// The item of the main window's B radio group nearest to |B0|: 0 to 7.
int nearestBItem(double b0);

// The dialog "Poloha Slunce": for a date and time of observation, in UT or
// the local time of a zone, the Sun's B0, P, L0 and Carrington rotation, each
// with what it means to the observer, updated as the time changes. Its
// buttons ask the main window for the B item that fits, or for the grid of
// the instant shown; the dialog itself changes nothing outside it. While the
// typed time gives no instant, the values are greyed and the buttons off.
//
// The dialog starts in the zone it was last left in, remembered across runs
// (observation_settings.h), and at the instant it last showed in a dialog of
// the same parent, so that it opens again where the observer left it while
// the program runs; the first time at `start`.
class SunPositionDialog : public QDialog {
    Q_OBJECT

public:
    explicit SunPositionDialog(const QDateTime& start, QWidget* parent = nullptr);

    // The instant shown, in UTC.
    QDateTime instant() const;

signals:
    // The user asks for this item of the B radio group, 0 to 7.
    void bItemChosen(int b);
    // The user asks for the grid of the instant shown, in the window "Síť pro
    // datum"; the dialog closes (accepted) right after, so that the window
    // can open where the modal dialog no longer blocks it.
    void dateGridChosen(const QDateTime& instant);
    // The user asks for a set of sheets starting at the date and hour shown,
    // in the dialog "Sada listů": the instant on the clocks it was typed for
    // (in UTC, in local time, or in a zone). The dialog closes (accepted)
    // right after, as for the grid of the instant.
    void sheetSetChosen(const QDateTime& instant);
    // The user asks for a picture of the Sun, in the window "Snímek Slunce";
    // the dialog closes (accepted) right after, as for the grid.
    void pictureChosen();
    // The user asks for the observer's log, in the window "Deník
    // pozorování", at the month of the instant shown; the dialog closes
    // (accepted) right after, as for the grid.
    void logbookChosen(const QDateTime& instant);

private:
    void buildControls();
    // Recomputes and shows everything for the instant of the time entry.
    void showOrientation();
    // Greys the values and turns the buttons off while the typed time gives
    // no instant.
    void showAcceptable(bool acceptable);
    void chooseB();
    void chooseDateGrid();
    void chooseSheetSet();

    int bItem_ = 0;

    TimeEntry* time_ = nullptr;
    QWidget* values_ = nullptr;
    QLabel* b0_ = nullptr;
    QLabel* p_ = nullptr;
    QLabel* l0_ = nullptr;
    QLabel* rotation_ = nullptr;
    QLabel* upsideDownNote_ = nullptr;
    QPushButton* chooseB_ = nullptr;
    QLabel* chosenB_ = nullptr;
    QPushButton* dateGrid_ = nullptr;
    QPushButton* sheetSet_ = nullptr;
    QPushButton* picture_ = nullptr;
    QPushButton* logbook_ = nullptr;
    QPushButton* close_ = nullptr;
};
