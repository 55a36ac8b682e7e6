#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QWidget>

class QComboBox;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
struct TypedTime;

// The entry of an instant of observation, for any window that asks for one:
//
// - a field for the date and time as people type it ("6. 3. 2026 1:00", see
//   readTypedTime), with a calendar to pick the date from (the button beside
//   it, or Alt+Down), and the Up and Down keys stepping the part of the date
//   or time the cursor is in;
// - the choice of what the typed time is: "UT" (Universal Time) or the
//   clocks of a zone, at first the desktop's (the list of zoneChoices);
// - the button "Teď" for the current minute;
// - a line below that says the same instant in UT (for UT, on the
//   desktop's clocks), what is wrong with the text, or that the typed time
//   does not exist or came twice on the zone's clocks and which instant is
//   used.
//
// The instant is always a valid one: while the text gives none (being typed,
// or wrong) it stays the last one the text gave, and hasAcceptableInput() is
// false. Choosing another zone reads the typed text again in that zone.
class TimeEntry : public QWidget {
    Q_OBJECT

public:
    // Starts at the current minute in the desktop's zone.
    explicit TimeEntry(QWidget* parent = nullptr);

    // The instant, in UTC.
    QDateTime instant() const { return instant_; }
    // Shows an instant (in any zone; its date in the chosen zone from
    // firstObservationDate to lastObservationDate) in the chosen zone, with
    // its seconds when it has any.
    void setInstant(const QDateTime& instant);

    // Whether the text gives the instant; false while it is incomplete or
    // wrong, when the line below says why.
    bool hasAcceptableInput() const { return acceptable_; }
    // Whether the typed time is one that the zone's clocks skipped (the hour
    // lost when summer time starts), so that the instant is that of another
    // time on them.
    bool timeMoved() const { return moved_; }

    // The chosen zone's key (see zoneChoices): universalTimeKey,
    // desktopZoneKey, or a zone's IANA id such as "Europe/London".
    QByteArray zone() const;
    // A key that the list does not have chooses the desktop's zone.
    void setZone(const QByteArray& zone);

signals:
    // The instant changed, by typing, the calendar, "Teď", the zone or
    // setInstant(); in UTC.
    void instantChanged(const QDateTime& utc);
    void acceptableInputChanged(bool acceptable);
    // The user or setZone() chose another zone.
    void zoneChanged(const QByteArray& zone);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Reads the text in the chosen zone; of the two instants of a repeated
    // time it takes `preferred` when that is one of them, else the first.
    void readText(const QDateTime& preferred = {});
    void accept(const QDateTime& utc, const QString& note);
    void refuse(const QString& problem);
    void showNote(const QString& note, bool problem);
    void pickDate(QDate date);
    void openCalendar();
    // Steps the part of the date or time that the cursor is in by `step`.
    void stepPart(int step);
    void writeWallClock(const QDateTime& wall);
    // The wall clock time of an instant in the chosen zone, as UTC fields.
    QDateTime wallClockOf(const QDateTime& instant) const;

    QDateTime instant_;
    bool acceptable_ = true;
    bool moved_ = false;

    QLineEdit* text_ = nullptr;
    QToolButton* calendarButton_ = nullptr;
    QMenu* calendarMenu_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QComboBox* zone_ = nullptr;
    QPushButton* now_ = nullptr;
    QLabel* note_ = nullptr;
};
