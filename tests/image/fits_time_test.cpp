// The time of a FITS picture: its forms, its fraction of a second in any
// locale, and its time scales converted to UTC across a leap second.

#include "c_locale.h"
#include "fits_time.h"

#include <gtest/gtest.h>

using namespace image;

namespace {

// Each row's DATE-OBS, TIME-OBS and TIMESYS go through fitsTime once in each locale of
// numberLocales, and the instant, the decimals of its second and the note must match the row in
// every locale.
TEST(FitsTimeTest, TheHeadersTimeInUtc)
{
    // Worked rows: TT runs 32.184 s ahead of TAI, so TT 09:31:07.184 less 67.184 s is 09:30:00
    // UTC, while TT 09:31:07 gives 09:29:59.816 with three decimals. TAI 2015-07-01T00:00:35 is
    // one second before TAI - UTC reached 36 s at midnight, so it lands on 23:59:60. GPS 09:30:16
    // plus 19 s is TAI 09:30:35.
    const struct {
        const char* name;
        const char* dateObs;
        const char* timeObs; // nullptr: none
        const char* timesys; // nullptr: none
        ephemeris::UtcInstant utc;
        // For a fraction longer than a microsecond, six decimals, with the second rounded to
        // 27.123457.
        int decimals; // of the second, as shown
        // A part the result's note must contain; an empty one means the note must be empty.
        const char* note;
    } rows[] = {
        {"ISO with fraction, no TIMESYS", "2015-03-06T09:30:00.123", nullptr, nullptr, {2015, 3, 6, 9, 30, 0.123}, 3,
         ""},
        {"HMI's hundredths, with the zero", "2014-03-01T00:00:27.90", nullptr, nullptr, {2014, 3, 1, 0, 0, 27.9}, 2,
         ""},
        {"more decimals than a microsecond", "2014-03-01T00:00:27.12345678", nullptr, nullptr,
         {2014, 3, 1, 0, 0, 27.123457}, 6, ""},
        {"UTC with Z", "2015-03-06T09:30:00Z", nullptr, "UTC", {2015, 3, 6, 9, 30, 0.0}, 0, ""},
        {"minutes only", "2015-03-06T09:30", nullptr, "UTC", {2015, 3, 6, 9, 30, 0.0}, 0, ""},
        {"date and TIME-OBS", "2015-03-06", "09:30:15.5", nullptr, {2015, 3, 6, 9, 30, 15.5}, 1, ""},
        {"UTC's leap second", "2016-12-31T23:59:60.5", nullptr, nullptr, {2016, 12, 31, 23, 59, 60.5}, 1, ""},
        // TAI - UTC was 35 s in 2015 and 36 s from July 2015.
        {"TAI", "2015-03-06T09:30:35", nullptr, "TAI", {2015, 3, 6, 9, 30, 0.0}, 0, "TAI"},
        {"TT", "2015-03-06T09:31:07.184", nullptr, "TT", {2015, 3, 6, 9, 30, 0.0}, 3, "TT"},
        {"TT's whole seconds, UTC's milliseconds", "2015-03-06T09:31:07", nullptr, "TT",
         {2015, 3, 6, 9, 29, 59.816}, 3, "TT"},
        {"TAI onto the leap second", "2015-07-01T00:00:35", nullptr, "TAI", {2015, 6, 30, 23, 59, 60.0}, 0, "TAI"},
        {"GPS, 19 s behind TAI", "2015-03-06T09:30:16", nullptr, "GPS", {2015, 3, 6, 9, 30, 0.0}, 0, "GPS"},
        {"UT1 taken as UTC", "2015-03-06T09:30:00", nullptr, "UT1", {2015, 3, 6, 9, 30, 0.0}, 0, "UT1"},
    };
    for (const char* locale : numberLocales) {
        SCOPED_TRACE(locale);
        // The locale stays set for all rows, so a reading of the fraction that followed the
        // locale's decimal sign would fail here.
        const ScopedCLocale inLocale(locale);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            FitsHeader h;
            h.dateObs = row.dateObs;
            if (row.timeObs)
                h.timeObs = row.timeObs;
            if (row.timesys)
                h.timesys = row.timesys;
            const FitsTime t = fitsTime(h);
            // ASSERT leaves the whole test at the first row without an instant, skipping the rows
            // and locales after it.
            ASSERT_TRUE(t.utc) << t.note;
            EXPECT_EQ(t.utc->year, row.utc.year);
            EXPECT_EQ(t.utc->month, row.utc.month);
            EXPECT_EQ(t.utc->day, row.utc.day);
            EXPECT_EQ(t.utc->hour, row.utc.hour);
            EXPECT_EQ(t.utc->minute, row.utc.minute);
            // Near, not equal: seconds such as 27.9 or 59.816 come from floating-point arithmetic.
            EXPECT_NEAR(t.utc->second, row.utc.second, 1e-9);
            EXPECT_EQ(t.secondDecimals, row.decimals);
            // An empty expected note is found at position 0 of any note, so this check passes for
            // it; the next line then demands the note be empty.
            EXPECT_NE(t.note.find(row.note), std::string::npos) << t.note;
            EXPECT_EQ(t.note.empty(), *row.note == '\0');
        }
    }
}

// Each row must give no instant, and the note must contain the row's word naming why.
TEST(FitsTimeTest, NoTimeWhereTheHeaderGivesNoneThatCanBeTaken)
{
    const struct {
        const char* name;
        const char* dateObs;
        const char* timeObs;
        const char* timesys;
        const char* note;
    } rows[] = {
        {"no DATE-OBS", nullptr, nullptr, nullptr, ""},
        {"a date alone", "2015-03-06", nullptr, nullptr, "tvar"},
        {"an old form", "06/03/15", nullptr, nullptr, "tvar"},
        {"a bad hour", "2015-03-06T25:00:00", nullptr, nullptr, "tvar"},
        {"a bad fraction", "2015-03-06T09:30:00.x", nullptr, nullptr, "tvar"},
        {"a comma for the point", "2015-03-06T09:30:00,5", nullptr, nullptr, "tvar"},
        {"30 February", "2015-02-30T09:30:00", nullptr, nullptr, "neexistuje"},
        {"a leap second UTC did not have", "2015-03-06T23:59:60", nullptr, nullptr, "neexistuje"},
        {"TDB is not converted", "2015-03-06T09:30:00", nullptr, "TDB", "TDB"},
    };
    // No locale loop here: these rows run in the locale the process already has.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FitsHeader h;
        // The first row leaves DATE-OBS unset, so the header has none at all.
        if (row.dateObs)
            h.dateObs = row.dateObs;
        if (row.timeObs)
            h.timeObs = row.timeObs;
        if (row.timesys)
            h.timesys = row.timesys;
        const FitsTime t = fitsTime(h);
        EXPECT_FALSE(t.utc);
        EXPECT_NE(t.note.find(row.note), std::string::npos) << t.note;
    }
}

} // namespace
