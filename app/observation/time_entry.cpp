/*
 * A date and time field with a calendar popup, a zone chooser and a button for the current time.
 * Typed text is parsed by readTypedTime, then read either as UTC or through readWallClock on the
 * chosen zone's clocks, and the result goes to accept or refuse, which update the note below and
 * emit instantChanged and acceptableInputChanged only when those change. Setting an instant goes
 * the other way: it is turned into the zone's wall clock, written into the field and read back.
 * instant_ holds the last accepted UTC instant and is kept while the text is refused.
 */
#include "observation/time_entry.h"

#include "observation/observation_time.h"
#include "observation/typed_time.h"
#include "observation/zone_choices.h"
#include "view/named_widget.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace {

// The longest text the field is made wide enough for.
constexpr const char* widestTime = "31. 12. 2100 23:59:59";

// The current time cut to the whole minute, so that the field shows no seconds.
QDateTime currentMinute()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC};
}

// A wall clock date and time, held as UTC fields, as the field writes it.
QString wallClockText(const QDateTime& wall) { return observationTimeText(wall); }

} // namespace

TimeEntry::TimeEntry(QWidget* parent)
    : QWidget(parent)
{
    buildControls();
    setInstant(currentMinute());

    connect(text_, &QLineEdit::textEdited, this, [this] { readText(); });
    // A new zone rereads the same text on the new zone's clocks, so the instant moves; instant_ is
    // passed so that a repeated time keeps whichever of its two instants was in use.
    connect(zone_, &QComboBox::currentIndexChanged, this, [this] {
        readText(instant_);
        emit zoneChanged(zone());
    });
    connect(now_, &QPushButton::clicked, this, [this] { setInstant(currentMinute()); });
    connect(calendarButton_, &QToolButton::clicked, this, &TimeEntry::openCalendar);
    connect(calendar_, &QCalendarWidget::clicked, this, &TimeEntry::pickDate);
    connect(calendar_, &QCalendarWidget::activated, this, &TimeEntry::pickDate);
}

void TimeEntry::buildControls()
{
    text_ = named(new QLineEdit, "timeText");
    text_->setToolTip(QStringLiteral("Datum a čas, například 6. 3. 2026 1:00; šipky nahoru a dolů mění část "
                                     "pod kurzorem, Alt+šipka dolů otevře kalendář"));
    // Wide enough for the longest date with seconds, plus two average characters of room.
    text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QLatin1String(widestTime)) +
                           2 * text_->fontMetrics().averageCharWidth());
    // The filter selects the text on keyboard focus and turns the arrow keys into stepping and the
    // calendar shortcut.
    text_->installEventFilter(this);

    calendarButton_ = named(new QToolButton, "calendar");
    calendarButton_->setArrowType(Qt::DownArrow);
    calendarButton_->setToolTip(QStringLiteral("Vybrat datum v kalendáři (Alt+šipka dolů)"));
    calendarMenu_ = new QMenu(this);
    calendar_ = named(new QCalendarWidget, "calendarPicker");
    calendar_->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    // The calendar offers only the dates that stepPart also keeps to.
    calendar_->setDateRange(firstObservationDate, lastObservationDate);
    auto* holder = new QWidgetAction(calendarMenu_);
    holder->setDefaultWidget(calendar_);
    calendarMenu_->addAction(holder);

    zone_ = named(new QComboBox, "zone");
    zone_->setToolTip(QStringLiteral("V jakém čase je datum a čas zadán: světový čas (UT), nebo čas pásma"));
    zone_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    zone_->setMinimumContentsLength(22);
    zone_->setMaxVisibleItems(20);
    addZoneChoices(*zone_);
    // Starts on the desktop zone; the owner may switch it with setZone.
    zone_->setCurrentIndex(zone_->findData(desktopZoneKey));

    now_ = named(new QPushButton(QStringLiteral("&Teď")), "now");
    now_->setToolTip(QStringLiteral("Nastaví současný čas"));

    note_ = named(new QLabel, "timeNote");
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->addWidget(text_, 0, 0);
    layout->addWidget(calendarButton_, 0, 1);
    layout->addWidget(zone_, 0, 2);
    layout->addWidget(now_, 0, 3);
    layout->addWidget(note_, 1, 0, 1, 5);
    layout->setColumnStretch(4, 1);

    // Focus given to the whole entry, as by a label's buddy, goes to the text field.
    setFocusProxy(text_);
    setTabOrder(text_, calendarButton_);
    setTabOrder(calendarButton_, zone_);
    setTabOrder(zone_, now_);
}

QByteArray TimeEntry::zone() const { return zone_->currentData().toByteArray(); }

void TimeEntry::setZone(const QByteArray& zone)
{
    const int index = zone_->findData(zone);
    // A key that no item holds falls back to the desktop zone.
    zone_->setCurrentIndex(index >= 0 ? index : zone_->findData(desktopZoneKey));
}

QDateTime TimeEntry::wallClockOf(const QDateTime& instant) const
{
    // The zone's wall clock is returned as fields marked UTC, the form the field writes and
    // readWallClock takes, so writing it needs no conversion: 0:00 UT in Prague in winter becomes
    // 1:00 marked UTC.
    const QDateTime local = instant.toTimeZone(zoneOfKey(zone()));
    return {local.date(), local.time(), Qt::UTC};
}

void TimeEntry::setInstant(const QDateTime& instant)
{
    writeWallClock(wallClockOf(instant));
    // Passing the instant as preferred keeps the second of a repeated time when that is the
    // instant given.
    readText(instant.toUTC());
}

void TimeEntry::writeWallClock(const QDateTime& wall) { text_->setText(wallClockText(wall)); }

void TimeEntry::readText(const QDateTime& preferred)
{
    const TypedTime typed = readTypedTime(text_->text());
    if (!typed.ok()) {
        refuse(typed.problem);
        return;
    }
    const QByteArray key = zone();
    // In UT the typed fields are the instant itself; the note shows the same instant on the
    // computer's clocks for comparison.
    if (key == universalTimeKey) {
        const QDateTime utc(typed.date, typed.time, Qt::UTC);
        const QDateTime desktop = utc.toTimeZone(QTimeZone::systemTimeZone());
        moved_ = false;
        accept(utc, QStringLiteral("Světový čas; na hodinách počítače %1.").arg(zoneClockText(desktop)));
        return;
    }
    const QTimeZone zone = zoneOfKey(key);
    const WallClockReading reading = readWallClock(typed.date, typed.time, zone);
    const QString typedText = wallClockText(QDateTime(typed.date, typed.time, Qt::UTC));
    // A skipped time is noted in red through accept, because the instant used is not the time
    // typed.
    moved_ = reading.kind == WallClockReading::Kind::Skipped;
    switch (reading.kind) {
    case WallClockReading::Kind::Exact: {
        const QDateTime local = reading.utc.toTimeZone(zone);
        accept(reading.utc, QStringLiteral("%1 = %2").arg(zoneText(local), universalTimeText(reading.utc)));
        break;
    }
    case WallClockReading::Kind::Skipped:
        accept(reading.utc, QStringLiteral("Čas %1 v tomto pásmu neexistuje: hodiny ho přeskočily při posunu vpřed. "
                                           "Použit je čas %2 = %3.")
                                .arg(typedText, zoneClockText(reading.utc.toTimeZone(zone)),
                                     universalTimeText(reading.utc)));
        break;
    case WallClockReading::Kind::Repeated: {
        // The second instant is used only when a valid preferred instant equals it; otherwise the
        // first.
        const bool second = preferred.isValid() && preferred == reading.secondUtc;
        const QDateTime used = second ? reading.secondUtc : reading.utc;
        accept(used, QStringLiteral("Čas %1 nastal dvakrát, hodiny se posunuly zpět: %2 = %3 a %4 = %5. "
                                    "Použit je %6.")
                         .arg(typedText, zoneClockText(reading.utc.toTimeZone(zone)), universalTimeText(reading.utc),
                              zoneClockText(reading.secondUtc.toTimeZone(zone)),
                              universalTimeText(reading.secondUtc),
                              second ? QStringLiteral("druhý") : QStringLiteral("první")));
        break;
    }
    }
}

void TimeEntry::accept(const QDateTime& utc, const QString& note)
{
    showNote(note, moved_);
    // acceptableInputChanged fires only on a change from refused to accepted, and instantChanged
    // only for a new instant, so retyping the same time emits nothing.
    const bool wasAcceptable = acceptable_;
    acceptable_ = true;
    if (utc != instant_) {
        instant_ = utc;
        emit instantChanged(instant_);
    }
    if (!wasAcceptable)
        emit acceptableInputChanged(true);
}

void TimeEntry::refuse(const QString& problem)
{
    // The note turns red while instant_ keeps its last accepted value; only the acceptable state
    // changes.
    showNote(problem, true);
    moved_ = false;
    if (acceptable_) {
        acceptable_ = false;
        emit acceptableInputChanged(false);
    }
}

void TimeEntry::showNote(const QString& note, bool problem)
{
    note_->setText(note);
    // A problem in a dark red, which reads on light and dark styles alike.
    note_->setStyleSheet(problem ? QStringLiteral("color: #b00000") : QString());
}

void TimeEntry::openCalendar()
{
    const TypedTime typed = readTypedTime(text_->text());
    // Opens at the typed date, or, when the text does not parse, at the last accepted instant's
    // date on the zone's clocks.
    calendar_->setSelectedDate(typed.ok() ? typed.date : wallClockOf(instant_).date());
    // Placed just below the button.
    calendarMenu_->popup(calendarButton_->mapToGlobal(QPoint(0, calendarButton_->height())));
    calendar_->setFocus();
}

void TimeEntry::pickDate(QDate date)
{
    calendarMenu_->close();
    const TypedTime typed = readTypedTime(text_->text());
    // The time of day is kept, so picking a date changes only the date.
    const QTime time = typed.ok() ? typed.time : wallClockOf(instant_).time();
    writeWallClock(QDateTime(date, time, Qt::UTC));
    readText();
    text_->setFocus();
}

void TimeEntry::stepPart(int step)
{
    const QString text = text_->text();
    const TypedTime typed = readTypedTime(text);
    TypedParts parts;
    if (!typed.ok() || !findTypedParts(text, parts))
        return;
    const int cursor = text_->cursorPosition();
    // The part the cursor is in or right after; the minutes when it is in
    // none (on a blank), as they are what is most often stepped.
    int part = 4;
    for (int p = 0; p < typedPartCount; ++p)
        if (parts.start[p] >= 0 && cursor >= parts.start[p] && cursor <= parts.end[p])
            part = p;
    const QDateTime wall(typed.date, typed.time, Qt::UTC);
    QDateTime stepped;
    switch (part) {
    case 0: stepped = wall.addDays(step); break;
    case 1: stepped = wall.addMonths(step); break;
    case 2: stepped = wall.addYears(step); break;
    // The step works on the wall clock fields by plain arithmetic, with no summer time jumps;
    // readText then reads the result on the zone's clocks. Stepping the month of 31. 1. gives the
    // last day of February, as addMonths clamps the day.
    case 3: stepped = wall.addSecs(3600 * step); break;
    case 4: stepped = wall.addSecs(60 * step); break;
    default: stepped = wall.addSecs(step); break; // the second or its fraction
    }
    // A step beyond the allowed dates is ignored and the text stays as it was.
    if (stepped.date() < firstObservationDate || stepped.date() > lastObservationDate)
        return;
    writeWallClock(stepped);
    // The cursor stays at the end of the part it was in.
    TypedParts newParts;
    // The new text may differ in length, as when 9. becomes 10., so the cursor is placed from the
    // newly found parts.
    if (findTypedParts(text_->text(), newParts) && newParts.end[part] >= 0)
        text_->setCursorPosition(newParts.end[part]);
    readText();
}

bool TimeEntry::eventFilter(QObject* watched, QEvent* event)
{
    // The field taking the focus other than by a click selects its text, so
    // that what is typed replaces it; a click places the cursor.
    if (watched == text_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
            text_->selectAll();
    }
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that the arrows of the numeric keypad act the same.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier) {
            openCalendar();
            // Returning true keeps the line edit from handling the key as well.
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && modifiers == Qt::NoModifier) {
            stepPart(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
