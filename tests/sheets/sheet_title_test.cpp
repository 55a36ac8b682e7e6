// The instant of a clock time on a day in a zone, where the clocks are moved
// that day too, read by the rule every window reads such times by, and the
// title a sheet gives it.

#include "observation/observation_time.h"
#include "sheets/sheet_texts.h"

#include <gtest/gtest.h>

namespace {

// Converts to UTC before formatting, so each row's expected instant is compared as
// minute-precision text whatever zone the reading carries.
QString utcText(const QDateTime& instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Each row is read by readWallClock, then its UTC instant and kind are checked, and then the three
// parts of sheetTitle for that reading.
TEST(SheetTitle, ChoosesAnInstantForEveryClockTimeAndSaysHowItFits)
{
    using Kind = WallClockReading::Kind;
    const struct {
        const char* name;
        const char* zone;
        QDate date;
        QTime time;
        const char* utc;
        // Exact for an ordinary time, Skipped for a time inside a spring gap, and Repeated for an
        // autumn time that occurs twice.
        Kind fit;
        const char* local; // the title's first line
        // Empty for every Exact row; otherwise it quotes the typed time and the time the sheet is
        // for.
        const char* note;
    } rows[] = {
        {"winter", "Europe/Prague", {2026, 3, 6}, {1, 0}, "2026-03-06 00:00", Kind::Exact,
         "6. 3. 2026 1:00 SEČ", ""},
        {"summer, UT on the day before", "Europe/Prague", {2026, 6, 7}, {1, 30}, "2026-06-06 23:30",
         Kind::Exact, "7. 6. 2026 1:30 SELČ", ""},
        {"the last minute before the spring gap", "Europe/Prague", {2026, 3, 29}, {1, 59}, "2026-03-29 00:59",
         Kind::Exact, "29. 3. 2026 1:59 SEČ", ""},
        {"the start of the spring gap", "Europe/Prague", {2026, 3, 29}, {2, 0}, "2026-03-29 01:00",
         Kind::Skipped, "29. 3. 2026 3:00 SELČ", "Čas 2:00 tento den není (posun hodin), list je pro 3:00 SELČ."},
        {"within the spring gap", "Europe/Prague", {2026, 3, 29}, {2, 30}, "2026-03-29 01:30", Kind::Skipped,
         "29. 3. 2026 3:30 SELČ", "Čas 2:30 tento den není (posun hodin), list je pro 3:30 SELČ."},
        {"the end of the spring gap", "Europe/Prague", {2026, 3, 29}, {3, 0}, "2026-03-29 01:00",
         Kind::Exact, "29. 3. 2026 3:00 SELČ", ""},
        {"the autumn hour, first time", "Europe/Prague", {2026, 10, 25}, {2, 30}, "2026-10-25 00:30",
         Kind::Repeated, "25. 10. 2026 2:30 SELČ",
         "Čas 2:30 je tento den dvakrát (posun hodin), list je pro první: 2:30 SELČ."},
        {"after the autumn hour", "Europe/Prague", {2026, 10, 25}, {3, 0}, "2026-10-25 02:00", Kind::Exact,
         "25. 10. 2026 3:00 SEČ", ""},
        {"a gap of half an hour", "Australia/Lord_Howe", {2026, 10, 4}, {2, 15}, "2026-10-03 15:45",
         Kind::Skipped, "4. 10. 2026 2:45 +11",
         "Čas 2:15 tento den není (posun hodin), list je pro 2:45 +11."},
        {"a day the zone left out", "Pacific/Apia", {2011, 12, 30}, {10, 0}, "2011-12-30 20:00",
         Kind::Skipped, "31. 12. 2011 10:00 +14",
         "Čas 10:00 tento den není (posun hodin), list je pro 10:00 +14."},
        {"UTC itself: one line", "UTC", {2026, 3, 29}, {2, 30}, "2026-03-29 02:30", Kind::Exact, "", ""},
    };
    // In the spring gap, 2:30 in Prague is read as 01:30 UTC, shown as 3:30 SELČ. In Apia, 10:00
    // on 30 Dec 2011 becomes 20:00 UTC, which is 31 Dec 10:00 at +14, so the title's date moves.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QTimeZone zone(row.zone);
        ASSERT_TRUE(zone.isValid());
        const WallClockReading reading = readWallClock(row.date, row.time, zone);
        ASSERT_TRUE(reading.utc.isValid());
        EXPECT_EQ(utcText(reading.utc), QString::fromLatin1(row.utc));
        EXPECT_EQ(reading.kind, row.fit);
        // The typed time is passed separately because a Skipped reading's note quotes it (2:15)
        // while the local line shows the moved time (2:45).
        const SheetTitle title = sheetTitle(reading, zone, row.time);
        EXPECT_EQ(title.local, QString::fromUtf8(row.local));
        // The universal line is expected in the same format plus " UT" for every row, UTC
        // included; for UTC itself the local line is empty.
        EXPECT_EQ(title.universal, reading.utc.toString(QStringLiteral("d. M. yyyy H:mm")) + " UT");
        EXPECT_EQ(title.note, QString::fromUtf8(row.note));
    }
}

} // namespace
