// The entry of an instant: reading a typed date and time, reading a zone's
// clocks across their changes, and the widget by keyboard, calendar and
// zone choice. The executable runs in the zone of Prague (set in CMake).

#include "observation/observation_time.h"
#include "observation/time_entry.h"
#include "observation/typed_time.h"
#include "observation/zone_choices.h"
#include "qstring_printing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0) { return {{y, mo, d}, {h, mi, s}, Qt::UTC}; }

TEST(TypedTime, ReadsTheFormsPeopleTypeAndSaysWhatIsWrong)
{
    const struct {
        const char* name;
        const char* text;
        QDate date;
        QTime time;
        const char* problem;
    } rows[] = {
        {"Czech, with blanks", "6. 3. 2026 1:00", {2026, 3, 6}, {1, 0}, ""},
        {"digits and dots alone", "6.3.2026 1:00", {2026, 3, 6}, {1, 0}, ""},
        {"a dot in the time", "6.3.2026 13.30", {2026, 3, 6}, {13, 30}, ""},
        {"leading zeros and seconds", "06. 03. 2026 01:00:30", {2026, 3, 6}, {1, 0, 30}, ""},
        {"blanks anywhere", "  6 . 3 .2026   1 : 05 ", {2026, 3, 6}, {1, 5}, ""},
        {"international", "2026-03-06 01:00", {2026, 3, 6}, {1, 0}, ""},
        {"international with T and seconds", "2026-03-06T23:59:59", {2026, 3, 6}, {23, 59, 59}, ""},
        // A FITS time's fraction, as the picture window shows it and as
        // headers write it: milliseconds.
        {"a fraction after a comma", "1. 3. 2014 0:00:27,90", {2014, 3, 1}, {0, 0, 27, 900}, ""},
        {"a fraction after a point", "2014-03-01T00:00:27.125", {2014, 3, 1}, {0, 0, 27, 125}, ""},
        {"a fraction finer than a millisecond", "1. 3. 2014 0:00:27,1234", {}, {},
         "Datum a čas pište jako 6. 3. 2026 1:00 (den. měsíc. rok hodina:minuta)."},
        {"a fraction without seconds", "1. 3. 2014 0:00,5", {}, {},
         "Datum a čas pište jako 6. 3. 2026 1:00 (den. měsíc. rok hodina:minuta)."},
        {"first day of the range", "1. 1. 1950 0:00", {1950, 1, 1}, {0, 0}, ""},
        {"last minute of the range", "31. 12. 2100 23:59", {2100, 12, 31}, {23, 59}, ""},
        {"nothing", "  ", {}, {}, "Zadejte datum a čas, například 6. 3. 2026 1:00."},
        {"no time", "6. 3. 2026", {}, {}, "Datum a čas pište jako 6. 3. 2026 1:00 (den. měsíc. rok hodina:minuta)."},
        {"two-digit year", "6. 3. 26 1:00", {}, {}, "Datum a čas pište jako 6. 3. 2026 1:00 (den. měsíc. rok hodina:minuta)."},
        {"letters", "6. březen 2026 1:00", {}, {}, "Datum a čas pište jako 6. 3. 2026 1:00 (den. měsíc. rok hodina:minuta)."},
        {"no such day", "29. 2. 2026 1:00", {}, {}, "Den 29. 2. 2026 neexistuje."},
        {"no such month", "6. 13. 2026 1:00", {}, {}, "Den 6. 13. 2026 neexistuje."},
        {"no such hour", "6. 3. 2026 24:00", {}, {}, "Čas 24:00 neexistuje."},
        {"no such second", "6. 3. 2026 1:00:61", {}, {}, "Čas 1:00:61 neexistuje."},
        // The date a click into the old field's year and a typed digit gave.
        {"year 0000", "6. 6. 0000 1:00", {}, {}, "Datum 6. 6. 0000 je mimo rozsah: zadejte datum od 1. 1. 1950 do 31. 12. 2100."},
        {"before the range", "31. 12. 1949 23:59", {}, {},
         "Datum 31. 12. 1949 je mimo rozsah: zadejte datum od 1. 1. 1950 do 31. 12. 2100."},
        {"after the range", "2101-01-01 00:00", {}, {},
         "Datum 1. 1. 2101 je mimo rozsah: zadejte datum od 1. 1. 1950 do 31. 12. 2100."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TypedTime typed = readTypedTime(QString::fromUtf8(row.text));
        EXPECT_EQ(typed.problem, QString::fromUtf8(row.problem));
        if (typed.ok()) {
            EXPECT_EQ(typed.date, row.date);
            EXPECT_EQ(typed.time, row.time);
        }
    }
}

TEST(WallClock, ReadsAZonesClocksAcrossTheirChanges)
{
    using Kind = WallClockReading::Kind;
    const struct {
        const char* name;
        const char* zone;
        QDateTime wall; // the clock's fields
        Kind kind;
        QDateTime utc;
        QDateTime secondUtc;
    } rows[] = {
        {"winter", "Europe/Prague", utc(2026, 3, 6, 1, 0), Kind::Exact, utc(2026, 3, 6, 0, 0), {}},
        {"last minute before the spring change", "Europe/Prague", utc(2026, 3, 29, 1, 59), Kind::Exact,
         utc(2026, 3, 29, 0, 59), {}},
        // The hour from 2:00 to 3:00 does not exist: 2:30 by winter time is
        // 1:30 UT, which the clocks showed as 3:30.
        {"skipped in spring", "Europe/Prague", utc(2026, 3, 29, 2, 30), Kind::Skipped, utc(2026, 3, 29, 1, 30), {}},
        {"first minute of summer time", "Europe/Prague", utc(2026, 3, 29, 3, 0), Kind::Exact, utc(2026, 3, 29, 1, 0),
         {}},
        {"repeated in autumn", "Europe/Prague", utc(2026, 10, 25, 2, 30), Kind::Repeated, utc(2026, 10, 25, 0, 30),
         utc(2026, 10, 25, 1, 30)},
        {"after the autumn change", "Europe/Prague", utc(2026, 10, 25, 3, 0), Kind::Exact, utc(2026, 10, 25, 2, 0), {}},
        {"skipped in New York", "America/New_York", utc(2026, 3, 8, 2, 30), Kind::Skipped, utc(2026, 3, 8, 7, 30), {}},
        // Summer time ends in April south of the equator.
        {"repeated in Sydney", "Australia/Sydney", utc(2026, 4, 5, 2, 30), Kind::Repeated, utc(2026, 4, 4, 15, 30),
         utc(2026, 4, 4, 16, 30)},
        // Lord Howe Island moves its clocks by half an hour.
        {"half an hour skipped", "Australia/Lord_Howe", utc(2026, 10, 4, 2, 15), Kind::Skipped,
         utc(2026, 10, 3, 15, 45), {}},
        {"no changes in UTC", "UTC", utc(2026, 3, 29, 2, 30), Kind::Exact, utc(2026, 3, 29, 2, 30), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QTimeZone zone(row.zone);
        ASSERT_TRUE(zone.isValid());
        const WallClockReading reading = readWallClock(row.wall.date(), row.wall.time(), zone);
        EXPECT_EQ(reading.kind, row.kind);
        EXPECT_EQ(reading.utc, row.utc) << reading.utc.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(reading.secondUtc, row.secondUtc);
    }
}

class TimeEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        entry.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
        entry.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
        text()->setFocus();
    }

    QLineEdit* text() { return entry.findChild<QLineEdit*>("timeText"); }
    QString note() { return entry.findChild<QLabel*>("timeNote")->text(); }

    // Replaces the field's text by typing it.
    void type(const QString& typed)
    {
        text()->selectAll();
        QTest::keyClicks(text(), typed);
    }

    TimeEntry entry;
};

TEST_F(TimeEntryTest, TypedLocalTimeGivesTheInstantInUT)
{
    QSignalSpy changes(&entry, &TimeEntry::instantChanged);
    type(QStringLiteral("6.3.2026 1:00"));
    EXPECT_TRUE(entry.hasAcceptableInput());
    EXPECT_FALSE(entry.timeMoved());
    EXPECT_EQ(entry.instant(), utc(2026, 3, 6, 0, 0));
    EXPECT_EQ(entry.instant().timeSpec(), Qt::UTC);
    EXPECT_EQ(note(), QStringLiteral("SEČ, UTC+01:00 = 6. 3. 2026 0:00 UT"));
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(changes.last().at(0).toDateTime(), utc(2026, 3, 6, 0, 0));
}

// While the text gives no instant, the last one stays and the line below
// says what is wrong; a good text again makes it acceptable.
TEST_F(TimeEntryTest, ATextThatGivesNoInstantKeepsTheLastOne)
{
    type(QStringLiteral("6. 3. 2026 1:00"));
    QSignalSpy acceptable(&entry, &TimeEntry::acceptableInputChanged);
    QSignalSpy changes(&entry, &TimeEntry::instantChanged);
    type(QStringLiteral("6. 6. 0000 1:00"));
    EXPECT_FALSE(entry.hasAcceptableInput());
    EXPECT_EQ(entry.instant(), utc(2026, 3, 6, 0, 0));
    EXPECT_EQ(note(), QStringLiteral("Datum 6. 6. 0000 je mimo rozsah: zadejte datum od 1. 1. 1950 do 31. 12. 2100."));
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(acceptable.count(), 1);
    EXPECT_FALSE(acceptable.at(0).at(0).toBool());

    QTest::keyClick(text(), Qt::Key_Backspace);
    QTest::keyClick(text(), Qt::Key_Backspace);
    QTest::keyClick(text(), Qt::Key_Backspace);
    EXPECT_FALSE(entry.hasAcceptableInput());
    type(QStringLiteral("7. 3. 2026 1:00"));
    EXPECT_TRUE(entry.hasAcceptableInput());
    EXPECT_EQ(entry.instant(), utc(2026, 3, 7, 0, 0));
    EXPECT_EQ(acceptable.count(), 2);
}

// A time the clocks skipped is not taken silently for another: the line
// says it does not exist and which time is used.
TEST_F(TimeEntryTest, ASkippedLocalTimeSaysWhichTimeIsUsed)
{
    type(QStringLiteral("29. 3. 2026 2:30"));
    EXPECT_TRUE(entry.hasAcceptableInput());
    EXPECT_TRUE(entry.timeMoved());
    EXPECT_EQ(entry.instant(), utc(2026, 3, 29, 1, 30));
    EXPECT_EQ(note(), QStringLiteral("Čas 29. 3. 2026 2:30 v tomto pásmu neexistuje: hodiny ho přeskočily při posunu "
                                     "vpřed. Použit je čas 29. 3. 2026 3:30 SELČ = 29. 3. 2026 1:30 UT."));
    type(QStringLiteral("29. 3. 2026 3:30"));
    EXPECT_FALSE(entry.timeMoved());
    EXPECT_EQ(entry.instant(), utc(2026, 3, 29, 1, 30));
}

// The hour that comes twice: typed, the first is used and both are said; an
// instant in the second is shown as that, not moved to the first.
TEST_F(TimeEntryTest, ARepeatedLocalTimeKeepsTheInstantGiven)
{
    type(QStringLiteral("25. 10. 2026 2:30"));
    EXPECT_EQ(entry.instant(), utc(2026, 10, 25, 0, 30));
    EXPECT_EQ(note(), QStringLiteral("Čas 25. 10. 2026 2:30 nastal dvakrát, hodiny se posunuly zpět: 25. 10. 2026 "
                                     "2:30 SELČ = 25. 10. 2026 0:30 UT a 25. 10. 2026 2:30 SEČ = 25. 10. 2026 1:30 "
                                     "UT. Použit je první."));
    entry.setInstant(utc(2026, 10, 25, 1, 30));
    EXPECT_EQ(text()->text(), QStringLiteral("25. 10. 2026 2:30"));
    EXPECT_EQ(entry.instant(), utc(2026, 10, 25, 1, 30));
    EXPECT_TRUE(note().endsWith(QStringLiteral("Použit je druhý.")));
}

// The zone says what the typed text means: another zone reads the same text
// as another instant.
TEST_F(TimeEntryTest, TheChosenZoneReadsTheTypedText)
{
    const struct {
        const char* name;
        QByteArray zone;
        QDateTime instant;
        const char* note;
    } rows[] = {
        {"UT", universalTimeKey, utc(2026, 6, 7, 1, 30),
         "Světový čas; na hodinách počítače 7. 6. 2026 3:30 SELČ."},
        {"New York", "America/New_York", utc(2026, 6, 7, 5, 30), "EDT, UTC−04:00 = 7. 6. 2026 5:30 UT"},
        {"the desktop's", desktopZoneKey, utc(2026, 6, 6, 23, 30), "SELČ, UTC+02:00 = 6. 6. 2026 23:30 UT"},
        {"a name no zone has", "Nowhere/Atlantis", utc(2026, 6, 6, 23, 30), "SELČ, UTC+02:00 = 6. 6. 2026 23:30 UT"},
    };
    type(QStringLiteral("7. 6. 2026 1:30"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        entry.setZone(row.zone);
        EXPECT_EQ(text()->text(), QStringLiteral("7. 6. 2026 1:30"));
        EXPECT_EQ(entry.instant(), row.instant);
        EXPECT_EQ(note(), QString::fromUtf8(row.note));
    }
    EXPECT_EQ(entry.zone(), desktopZoneKey);
    // Shown in UT, an instant is written in UT.
    entry.setZone(universalTimeKey);
    entry.setInstant(QDateTime({2026, 3, 6}, {1, 0, 30}));
    EXPECT_EQ(text()->text(), QStringLiteral("6. 3. 2026 0:00:30"));
    EXPECT_EQ(entry.instant(), utc(2026, 3, 6, 0, 0, 30));
}

TEST_F(TimeEntryTest, NowSetsTheCurrentMinute)
{
    entry.setInstant(utc(2026, 3, 6, 0, 0));
    QTest::mouseClick(entry.findChild<QPushButton*>("now"), Qt::LeftButton);
    const QDateTime instant = entry.instant();
    EXPECT_LE(std::abs(instant.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_EQ(instant.time().second(), 0);
    EXPECT_EQ(text()->text(), observationTimeText(instant.toLocalTime()));
}

// An instant with a fraction of a second, such as a FITS picture's, is shown
// with it after a decimal comma and read back the same.
TEST_F(TimeEntryTest, KeepsAFractionOfASecond)
{
    entry.setZone(universalTimeKey);
    const QDateTime instant({2014, 3, 1}, {0, 0, 27, 900}, Qt::UTC);
    entry.setInstant(instant);
    EXPECT_EQ(text()->text(), QStringLiteral("1. 3. 2014 0:00:27,9"));
    EXPECT_EQ(entry.instant(), instant);
    type(QStringLiteral("1. 3. 2014 0:00:00.25"));
    EXPECT_EQ(entry.instant(), QDateTime({2014, 3, 1}, {0, 0, 0, 250}, Qt::UTC));
    EXPECT_TRUE(note().endsWith(QStringLiteral("1. 3. 2014 1:00:00,25 SEČ."))) << note().toStdString();
}

// Up and Down step the part the cursor is in, carrying into the others.
TEST_F(TimeEntryTest, ArrowKeysStepThePartAtTheCursor)
{
    const struct {
        const char* name;
        const char* text;
        int cursor;
        Qt::Key key;
        const char* stepped;
    } rows[] = {
        {"day", "31. 3. 2026 23:59", 1, Qt::Key_Up, "1. 4. 2026 23:59"},
        {"month", "31. 3. 2026 23:59", 5, Qt::Key_Down, "28. 2. 2026 23:59"},
        {"year", "6. 3. 2026 1:00", 9, Qt::Key_Up, "6. 3. 2027 1:00"},
        {"hour", "6. 3. 2026 1:00", 12, Qt::Key_Down, "6. 3. 2026 0:00"},
        {"minute into the next day", "31. 3. 2026 23:59", 17, Qt::Key_Up, "1. 4. 2026 0:00"},
        {"seconds", "6. 3. 2026 1:00:59", 17, Qt::Key_Up, "6. 3. 2026 1:01"},
        {"a fraction steps its second", "6. 3. 2026 1:00:59,5", 20, Qt::Key_Up, "6. 3. 2026 1:01:00,5"},
        {"not past the range", "31. 12. 2100 23:59", 17, Qt::Key_Up, "31. 12. 2100 23:59"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        type(QString::fromUtf8(row.text));
        text()->setCursorPosition(row.cursor);
        QTest::keyClick(text(), row.key);
        EXPECT_EQ(text()->text(), QString::fromUtf8(row.stepped));
        EXPECT_TRUE(entry.hasAcceptableInput());
    }
}

// Alt+Down opens the calendar on the typed date; a day chosen there by
// keyboard replaces the date and keeps the time.
TEST_F(TimeEntryTest, TheCalendarPicksTheDate)
{
    type(QStringLiteral("6. 3. 2026 1:15"));
    QTest::keyClick(text(), Qt::Key_Down, Qt::AltModifier);
    auto* calendar = entry.findChild<QCalendarWidget*>("calendarPicker");
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 6));
    QWidget* days = QApplication::focusWidget();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(text()->text(), QStringLiteral("7. 3. 2026 1:15"));
    EXPECT_EQ(entry.instant(), utc(2026, 3, 7, 0, 15));
    EXPECT_EQ(QApplication::focusWidget(), text());
}

} // namespace
