#pragma once

#include "image/sun_picture.h"

#include <QDateTime>
#include <QGroupBox>

class MessageLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class TimeEntry;

// The section "Čas snímku" of the window "Snímek Slunce": the picture's
// instant in UT and where it came from, what was done with it (a FITS time
// scale, a camera's zone), the zone of the camera's clock, and a time the
// user gives ("Použít zadaný čas" and the time entry). Every message has a
// place of its own that it keeps, so that nothing in the section moves
// while a time is typed.
class TimeSection : public QGroupBox {
    Q_OBJECT

public:
    TimeSection();

    void show(const SunPictureFacts& facts);
    // Shows a time in the entry and whether it is used, without signals.
    void showGivenTime(const QDateTime& utc, bool used);
    void showGivenTimeUsed(bool used);
    // The instant the entry shows, in UTC.
    QDateTime enteredInstant() const;

protected:
    void showEvent(QShowEvent* event) override;

signals:
    void cameraZoneChosen(const QTimeZone& zone);
    void givenTimeUsed(bool used);
    // The user entered a time (typed it, or chose it in the calendar, with
    // "Teď" or in another zone).
    void timeEntered(const QDateTime& utc);

private:
    QLabel* value_ = nullptr;
    MessageLabel* source_ = nullptr;
    MessageLabel* note_ = nullptr;
    QComboBox* cameraZone_ = nullptr;
    QCheckBox* useGivenTime_ = nullptr;
    TimeEntry* entry_ = nullptr;
    bool heightKept_ = false;
};
