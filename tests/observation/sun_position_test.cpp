// The dialog "Poloha Slunce": local time to UT across daylight-saving
// changes, the values as the dialog writes them, what it keeps between its
// openings, and what its buttons do to the main window. The executable runs
// in the zone of Prague (set in CMake); each dialog test has a configuration
// folder of its own.

#include "drawn_legend.h"
#include "observation/date_grid_window.h"
#include "observation/observation_time.h"
#include "observation/sun_position_dialog.h"
#include "observation/sun_position_text.h"
#include "observation/time_entry.h"
#include "observation/zone_choices.h"
#include "qstring_printing.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

TEST(ObservationTime, TurnsLocalTimeIntoUniversalTimeAcrossDaylightSavingChanges)
{
    const struct {
        const char* name;
        QDateTime local;
        ephemeris::UtcInstant utc;
        const char* zone;
        const char* universal;
    } rows[] = {
        {"winter", {{2026, 3, 6}, {1, 0}}, {2026, 3, 6, 0, 0, 0.0}, "SEČ, UTC+01:00", "6. 3. 2026 0:00 UT"},
        {"last minute of winter time", {{2026, 3, 29}, {1, 59}}, {2026, 3, 29, 0, 59, 0.0}, "SEČ, UTC+01:00",
         "29. 3. 2026 0:59 UT"},
        {"first minute of summer time", {{2026, 3, 29}, {3, 0}}, {2026, 3, 29, 1, 0, 0.0}, "SELČ, UTC+02:00",
         "29. 3. 2026 1:00 UT"},
        {"summer, UT on the day before", {{2026, 6, 7}, {1, 30}}, {2026, 6, 6, 23, 30, 0.0}, "SELČ, UTC+02:00",
         "6. 6. 2026 23:30 UT"},
        // The hour from 2:00 to 3:00 comes twice in October; Qt takes the
        // first, still in summer time.
        {"repeated hour", {{2026, 10, 25}, {2, 30}}, {2026, 10, 25, 0, 30, 0.0}, "SELČ, UTC+02:00",
         "25. 10. 2026 0:30 UT"},
        {"winter time again", {{2026, 10, 25}, {3, 0}}, {2026, 10, 25, 2, 0, 0.0}, "SEČ, UTC+01:00",
         "25. 10. 2026 2:00 UT"},
        // The UT text gives the seconds and their fraction where there are
        // any, as the time entry does.
        {"seconds kept", {{2026, 12, 31}, {23, 59, 59, 500}}, {2026, 12, 31, 22, 59, 59.5}, "SEČ, UTC+01:00",
         "31. 12. 2026 22:59:59,5 UT"},
        {"new year's night", {{2027, 1, 1}, {0, 30}}, {2026, 12, 31, 23, 30, 0.0}, "SEČ, UTC+01:00",
         "31. 12. 2026 23:30 UT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ephemeris::UtcInstant utc = utcInstantOf(row.local);
        EXPECT_EQ(utc.year, row.utc.year);
        EXPECT_EQ(utc.month, row.utc.month);
        EXPECT_EQ(utc.day, row.utc.day);
        EXPECT_EQ(utc.hour, row.utc.hour);
        EXPECT_EQ(utc.minute, row.utc.minute);
        EXPECT_EQ(utc.second, row.utc.second);
        EXPECT_EQ(zoneText(row.local), QString::fromUtf8(row.zone));
        EXPECT_EQ(universalTimeText(row.local), QString::fromUtf8(row.universal));
    }
}

TEST(SunPositionText, WritesTwoDecimalsWithACommaAndATrueMinus)
{
    const struct {
        double value;
        const char* signedDegrees;
        const char* longitude;
    } rows[] = {
        {-7.2516, "−7,25°", "−7,25°"},
        {0.1557, "+0,16°", "0,16°"},
        {22.6643, "+22,66°", "22,66°"},
        {-0.004, "0,00°", "0,00°"},
        {0.004, "0,00°", "0,00°"},
        {176.3224, "+176,32°", "176,32°"},
        {359.996, "+360,00°", "0,00°"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(signedDegreesText(row.value), QString::fromUtf8(row.signedDegrees));
        EXPECT_EQ(longitudeText(row.value), QString::fromUtf8(row.longitude));
    }
    EXPECT_EQ(rotationText(2308.5102), QStringLiteral("2308,510"));
}

TEST(SunPositionDialog, ChoosesTheBItemNearestToTheSizeOfB0)
{
    const struct {
        double b0;
        int item;
    } rows[] = {{-7.2516, 7}, {7.2516, 7}, {0.1557, 0}, {-0.0981, 0}, {3.49, 3}, {-3.51, 4}, {6.5, 7}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.b0);
        EXPECT_EQ(nearestBItem(row.b0), row.item);
    }
}

} // namespace

// The main window with its button "Datum…" and the dialog it opens, and a
// configuration folder of the test's own.
class SunPositionTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        WindowTest::SetUp();
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    QTemporaryDir config;

    // Runs `open`, which opens the dialog; once the dialog is up and active,
    // `inDialog` acts on it. A dialog still open after that is cancelled.
    void withDialog(const std::function<void()>& open, const std::function<void(SunPositionDialog&)>& inDialog)
    {
        bool opened = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<SunPositionDialog*>(QApplication::activeModalWidget());
            if (!dialog || opened)
                return;
            opened = true;
            // The focus moves into the dialog once the window system has
            // activated it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
            inDialog(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        open();
        poll.stop();
        EXPECT_TRUE(opened);
    }

    // Presses "Datum…" with the mouse and acts on its dialog.
    void withDialog(const std::function<void(SunPositionDialog&)>& inDialog)
    {
        withDialog([&] { QTest::mouseClick(control<QWidget>("datum"), Qt::LeftButton); }, inDialog);
    }

    static TimeEntry* timeEntry(SunPositionDialog& dialog) { return dialog.findChild<TimeEntry*>("time"); }

    static QString text(SunPositionDialog& dialog, const char* name)
    {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }

    static QPushButton* button(SunPositionDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    void checkBItem(int b) { control<QRadioButton>(qPrintable(QStringLiteral("RadioGroup1_%1").arg(b)))->click(); }

    // The grid as painted, below the tool bar.
    QImage grid() { return picture().copy(0, 53, form.width(), form.height() - 53); }
};

TEST_F(SunPositionTest, StartsAtTheCurrentTimeInTheDesktopsZone)
{
    withDialog([&](SunPositionDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Poloha Slunce"));
        const QDateTime shown = dialog.instant();
        EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 60);
        EXPECT_EQ(timeEntry(dialog)->zone(), desktopZoneKey);
        EXPECT_EQ(text(dialog, "timeNote"),
                  QStringLiteral("%1 = %2").arg(zoneText(shown.toLocalTime()), universalTimeText(shown)));
    });
}

// Opened again, the dialog shows the instant it last showed, and the zone;
// the zone also in another run, which reads it from the configuration
// folder.
TEST_F(SunPositionTest, KeepsTheLastInstantAndRemembersTheZone)
{
    const QDateTime march6(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC);
    withDialog([&](SunPositionDialog& dialog) {
        timeEntry(dialog)->setZone(universalTimeKey);
        timeEntry(dialog)->setInstant(march6);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    withDialog([&](SunPositionDialog& dialog) {
        EXPECT_EQ(dialog.instant(), march6);
        EXPECT_EQ(timeEntry(dialog)->zone(), universalTimeKey);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("timeText")->text(), QStringLiteral("6. 3. 2026 0:00"));
        EXPECT_EQ(text(dialog, "b0"), QStringLiteral("−7,25°"));
        // Chosen by the user in the list.
        auto* zones = dialog.findChild<QComboBox*>("zone");
        zones->setCurrentIndex(zones->findData(QByteArray("America/New_York")));
    });
    EXPECT_TRUE(QFile::exists(config.filePath(QStringLiteral("tarmelova-sit/tarmelova-sit.conf"))));

    // Another run: a new main window, with nothing kept but the file.
    TForm1 other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    withDialog([&] { QTest::mouseClick(other.findChild<QWidget*>("datum"), Qt::LeftButton); },
               [&](SunPositionDialog& dialog) {
                   EXPECT_EQ(timeEntry(dialog)->zone(), QByteArray("America/New_York"));
                   EXPECT_LE(std::abs(dialog.instant().secsTo(QDateTime::currentDateTime())), 60);
               });
}

// While the typed time gives no instant, the values are greyed and the
// buttons cannot act on an instant that is not shown.
TEST_F(SunPositionTest, ATypedTimeThatGivesNoInstantTurnsTheButtonsOff)
{
    withDialog([&](SunPositionDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>("timeText");
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("6. 3. 2101 1:00"));
        EXPECT_EQ(text(dialog, "timeNote"),
                  QStringLiteral("Datum 6. 3. 2101 je mimo rozsah: zadejte datum od 1. 1. 1950 do 31. 12. 2100."));
        EXPECT_FALSE(button(dialog, "chooseB")->isEnabled());
        EXPECT_FALSE(button(dialog, "dateGrid")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QLabel*>("b0")->isEnabled());
        // Enter, which would press "Zvolit B", does nothing.
        QTest::keyClick(field, Qt::Key_Enter);
        EXPECT_EQ(form.bIndex(), 0);
        EXPECT_TRUE(dialog.isVisible());

        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("6. 3. 2100 1:00"));
        EXPECT_TRUE(button(dialog, "chooseB")->isEnabled());
        EXPECT_TRUE(button(dialog, "dateGrid")->isEnabled());
        EXPECT_EQ(text(dialog, "timeNote"), QStringLiteral("SEČ, UTC+01:00 = 6. 3. 2100 0:00 UT"));
    });
}

TEST_F(SunPositionTest, NegativeB0ChoosesSevenAndTellsToTurnTheSheet)
{
    PaintCounter paints(&form);
    withDialog([&](SunPositionDialog& dialog) {
        timeEntry(dialog)->setInstant({{2026, 3, 6}, {1, 0}});
        EXPECT_EQ(text(dialog, "timeNote"), QStringLiteral("SEČ, UTC+01:00 = 6. 3. 2026 0:00 UT"));
        EXPECT_EQ(text(dialog, "b0"), QStringLiteral("−7,25°"));
        EXPECT_EQ(text(dialog, "p"), QStringLiteral("−22,67°"));
        EXPECT_EQ(text(dialog, "l0"), QStringLiteral("176,32°"));
        EXPECT_EQ(text(dialog, "rotation"), QStringLiteral("2308,510"));
        EXPECT_TRUE(dialog.findChild<QLabel*>("upsideDownNote")->isVisible());
        EXPECT_EQ(button(dialog, "chooseB")->text(), QStringLiteral("&Zvolit B = 7"));
        EXPECT_EQ(form.bIndex(), 0);

        const int paintsBefore = paints.count;
        QTest::mouseClick(button(dialog, "chooseB"), Qt::LeftButton);
        EXPECT_EQ(form.bIndex(), 7);
        EXPECT_GT(paints.count, paintsBefore);
        EXPECT_EQ(text(dialog, "chosenB"), QStringLiteral("V hlavním okně je zvoleno B = 7."));
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(form.bIndex(), 7);
}

TEST_F(SunPositionTest, SmallPositiveB0ChoosesZeroWithoutTheNote)
{
    checkBItem(3);
    withDialog([&](SunPositionDialog& dialog) {
        timeEntry(dialog)->setInstant({{2026, 12, 7}, {1, 0}});
        EXPECT_EQ(text(dialog, "b0"), QStringLiteral("+0,16°"));
        EXPECT_EQ(text(dialog, "p"), QStringLiteral("+13,70°"));
        EXPECT_FALSE(dialog.findChild<QLabel*>("upsideDownNote")->isVisible());
        QTest::mouseClick(button(dialog, "chooseB"), Qt::LeftButton);
        EXPECT_EQ(form.bIndex(), 0);
        EXPECT_EQ(text(dialog, "chosenB"), QStringLiteral("V hlavním okně je zvoleno B = 0."));
        // Another time makes the report of the choice stale.
        timeEntry(dialog)->setInstant({{2026, 3, 6}, {1, 0}});
        EXPECT_EQ(text(dialog, "chosenB"), QString());
    });
}

TEST_F(SunPositionTest, CancellingChangesNothingInTheMainWindow)
{
    checkBItem(3);
    const QImage before = grid();
    const grid::DrawingState state = form.drawingState();
    withDialog([&](SunPositionDialog& dialog) {
        timeEntry(dialog)->setInstant({{2026, 3, 6}, {1, 0}});
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(form.bIndex(), 3);
    EXPECT_EQ(form.drawingState().radius, state.radius);
    EXPECT_EQ(form.drawingState().printScale, state.printScale);
    EXPECT_EQ(grid(), before);
}

// From 2:00 to 3:00 on 29 March 2026 there is no local time: typed, the
// dialog says so and shows the values of the time it uses.
TEST_F(SunPositionTest, AnHourThatSpringSkipsIsSaidAndTheValuesAreForTheTimeUsed)
{
    withDialog([&](SunPositionDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>("timeText");
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("29. 3. 2026 2:30"));
        EXPECT_TRUE(timeEntry(dialog)->timeMoved());
        EXPECT_TRUE(text(dialog, "timeNote").contains(QStringLiteral("neexistuje")));
        EXPECT_TRUE(text(dialog, "timeNote").endsWith(QStringLiteral("Použit je čas 29. 3. 2026 3:30 SELČ = 29. 3. 2026 1:30 UT.")));
        const QString b0 = text(dialog, "b0");
        timeEntry(dialog)->setInstant(QDateTime({2026, 3, 29}, {1, 30}, Qt::UTC));
        EXPECT_EQ(text(dialog, "b0"), b0);
        EXPECT_EQ(dialog.instant(), QDateTime({2026, 3, 29}, {1, 30}, Qt::UTC));
    });
}

TEST_F(SunPositionTest, WorksByKeyboardAlone)
{
    auto type = [](const char* keys) { QTest::keyClicks(QApplication::focusWidget(), QLatin1String(keys)); };
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    control<QWidget>("datum")->setFocus();
    withDialog([&] { press(Qt::Key_Space); },
               [&](SunPositionDialog& dialog) {
                   // The time field has the focus with its text selected, so
                   // that typing replaces it.
                   auto* field = dialog.findChild<QLineEdit*>("timeText");
                   ASSERT_EQ(QApplication::focusWidget(), field);
                   EXPECT_EQ(field->selectedText(), field->text());
                   type("6.3.2026 1:00");
                   EXPECT_EQ(dialog.instant(), QDateTime({2026, 3, 6}, {1, 0}));
                   // Enter presses the dialog's default button, "Zvolit B".
                   press(Qt::Key_Enter);
                   EXPECT_EQ(form.bIndex(), 7);
                   EXPECT_TRUE(dialog.isVisible());
                   checkBItem(0);
                   // Past the calendar, the zone and "Teď".
                   for (const char* name : {"calendar", "zone", "now", "chooseB"}) {
                       press(Qt::Key_Tab);
                       ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
                   }
                   press(Qt::Key_Space);
                   EXPECT_EQ(form.bIndex(), 7);
                   press(Qt::Key_Tab);
                   ASSERT_EQ(QApplication::focusWidget(), button(dialog, "close"));
                   press(Qt::Key_Space);
                   EXPECT_FALSE(dialog.isVisible());
               });
    EXPECT_EQ(form.bIndex(), 7);
}

// The button for the grid of the instant closes the dialog; the window then
// opens for the instant the dialog showed, in UT, and the main window keeps
// its B.
TEST_F(SunPositionTest, TheGridButtonOpensTheWindowForTheDialogsInstant)
{
    const struct {
        const char* name;
        bool byKeyboard;
    } rows[] = {{"mouse", false}, {"keyboard", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto before = form.findChildren<DateGridWindow*>();
        withDialog([&](SunPositionDialog& dialog) {
            timeEntry(dialog)->setInstant({{2026, 3, 6}, {1, 0}});
            if (row.byKeyboard) {
                // After "Zvolit B" and "Zavřít", in a row of its own.
                button(dialog, "chooseB")->setFocus();
                for (int tab = 0; tab < 2; ++tab)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), button(dialog, "dateGrid"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                QTest::mouseClick(button(dialog, "dateGrid"), Qt::LeftButton);
            }
            EXPECT_FALSE(dialog.isVisible());
        });
        QList<DateGridWindow*> opened = form.findChildren<DateGridWindow*>();
        for (DateGridWindow* w : before)
            opened.removeOne(w);
        ASSERT_EQ(opened.size(), 1);
        DateGridWindow* window = opened.front();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Síť pro datum 6. 3. 2026 0:00 UT"));
        EXPECT_EQ(drawnLegend(window->paperDrawing(600)),
                  (std::vector<std::string>{"6. 3. 2026 0:00 UT", "B\u2080 \u22127,25\u00B0", "P \u221222,67\u00B0",
                                            "L\u2080 176,32\u00B0", "pr\u016Fm\u011Br 250 mm"}));
        EXPECT_EQ(form.bIndex(), 0);
    }
}
