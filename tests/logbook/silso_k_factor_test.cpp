// The international daily sunspot number read from SILSO's file, and the
// observer's k factor against it: found again from a SILSO file made with a
// known factor, month by month.

#include "k_factor.h"
#include "logbook_fixture.h"
#include "silso_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace logbook;
using namespace logbook_test;

namespace {

// A line as SILSO writes it, padded with blanks.
std::string silsoLine(const CivilDate& date, int sn, bool definitive = true)
{
    // Eighty bytes hold the whole line, since every field has a fixed width except the year, and
    // std::snprintf truncates rather than overruns if the year ever needed more.
    char line[80];
    // The decimal year counts days from 1 January, adds half a day and divides by 365. For 12 May
    // 2024 that is 132 days, and (132 + 0.5) / 365 gives 2024.363.
    const double year = date.year + (daysFromCivil(date) - daysFromCivil({date.year, 1, 1}) + 0.5) / 365.0;
    // A negative sn is written the way SILSO marks a day without a number: SN −1, deviation −1.0
    // and 0 stations. Otherwise the deviation is 7.5 and there are 25 stations. The last field is
    // 1 for definitive and 0 for provisional.
    std::snprintf(line, sizeof line, "%04d;%02d;%02d;%8.3f;%4d;%5.1f;%4d;%d\n", date.year, date.month, date.day, year,
                  sn, sn < 0 ? -1.0 : 7.5, sn < 0 ? 0 : 25, definitive ? 1 : 0);
    return line;
}

// Puts all groups and spots in the northern hemisphere and none in the southern one. The seeing is
// left empty unless one is given.
DayCounts ownDay(const CivilDate& date, int groups, int spots, Seeing seeing = {})
{
    return {daysFromCivil(date), {groups, 0, spots, 0}, seeing};
}

TEST(SilsoFileTest, ALineAsSilsoWritesItIsRead)
{
    // The first line ends in CRLF and still parses. Its flag 0 becomes a provisional 173.0. The
    // second line, SN −1, yields no day at all, so the result has one element.
    EXPECT_EQ(readSilsoDaily("2024;05;12;2024.361; 173; 21.9;  35;0\r\n2024;05;13;2024.364;  -1; -1.0;   0;1\n"),
              std::vector<SilsoDay>({{daysFromCivil({2024, 5, 12}), 173.0, false}}));
}

TEST(SilsoFileTest, AFileThatBreaksTheFormIsRefusedWithItsLineAndField)
{
    const std::string good = "2024;05;12;2024.361; 173; 21.9;  35;0\n";
    const struct {
        const char* name;
        std::string file;
        const char* message;
    } rows[] = {
        {"commas instead of semicolons", "2024,05,12,2024.361,173,21.9,35,0\n", "SILSO, řádek 1: 1 polí místo 8"},
        {"a ninth field", "2024;05;12;2024.361;173;21.9;35;0;x\n", "SILSO, řádek 1: víc než 8 polí"},
        {"31 April", "2024;04;31;2024.33;173;21.9;35;0\n", "SILSO, řádek 1, pole den: 2024-04-31 není den kalendáře"},
        {"month 13", "2024;13;01;2024.9;173;21.9;35;0\n", "pole měsíc: „13“ není celé číslo 1 až 12"},
        {"a decimal comma", "2024;05;12;2024,361;173;21.9;35;0\n", "pole desetinný rok: „2024,361“ není číslo"},
        {"a negative number other than -1", "2024;05;12;2024.361;-5;21.9;35;0\n", "pole SN: „-5“ není 0 a víc ani −1"},
        {"infinity", "2024;05;12;2024.361;inf;21.9;35;0\n", "pole SN: „inf“ není číslo"},
        {"a flag of 2", "2024;05;12;2024.361;173;21.9;35;2\n", "pole definitivní: „2“ není celé číslo 0 až 1"},
        {"a day twice", good + good, "SILSO, řádek 2, pole den: 2024-05-12 nenásleduje po předchozím dni"},
        {"days out of order", "2024;05;13;2024.364;173;21.9;35;0\n" + good, "řádek 2, pole den"},
        {"an empty field", "2024;05;12;;173;21.9;35;0\n", "pole desetinný rok: „“ není číslo"},
    };
    // Each row must throw LogbookError. The message is matched as a substring, so a row may give
    // only the tail of it, such as the field name and the value.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            readSilsoDaily(row.file);
            // Reached only if the malformed file was parsed without an exception.
            ADD_FAILURE() << "taken";
        } catch (const LogbookError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

TEST(KFactorTest, AKnownFactorIsFoundMonthByMonth)
{
    // Two months: SILSO's number is 0.6 times the observer's R in March and
    // 0.7 times in April (a drift), on days whose R is a multiple of 10.
    std::string silso;
    // The observer's days that go into the comparison.
    std::vector<DayCounts> own;
    // The sum of r² per month over the days both sides share. It is the weight of each month's
    // factor in the expected overall fit.
    double xx[2] = {0, 0};
    for (int month = 3; month <= 4; ++month)
        for (int day = 1; day <= 30; ++day) {
            const CivilDate date{2024, month, day};
            // g runs from 1 to 4 and f from 10 to 30, so r = 10g + f lies between 20 and 70. r is
            // always a multiple of 10, so k·r is a whole number and lround loses nothing. Example:
            // 1 March gives g = 2, f = 20, r = 40, and SILSO gets 24.
            const int g = day % 4 + 1;
            const int f = 10 * (day % 3 + 1);
            const int r = 10 * g + f;
            const double k = month == 3 ? 0.6 : 0.7;
            // SILSO has no number for the 5th; the observer none for the 6th.
            silso += silsoLine(date, day == 5 ? -1 : static_cast<int>(std::lround(k * r)));
            if (day == 6)
                continue;
            // A day of poor seeing, whose count is off, is left out.
            if (day == 7) {
                // The 7th is written with 40 spots too many and seeing 'P'. If the comparison took
                // it, the fit in either month would no longer be exact.
                own.push_back(ownDay(date, g, f + 40, {std::nullopt, std::nullopt, 'P'}));
                continue;
            }
            own.push_back(ownDay(date, g, f));
            // The 5th has no SILSO number, and the 6th and 7th returned above, so each month adds
            // r² for 27 days.
            if (day != 5)
                xx[month - 3] += static_cast<double>(r) * r;
        }
    const KComparison comparison = compareWithSilso(own, readSilsoDaily(silso));
    ASSERT_EQ(comparison.months.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(comparison.months[i].month, (Month{2024, 3 + i}));
        // SILSO is exactly k times r on every day taken, so each month's fit is exact and r² is 1.
        EXPECT_NEAR(comparison.months[i].fit.k, i == 0 ? 0.6 : 0.7, 1e-12);
        EXPECT_NEAR(comparison.months[i].fit.r2, 1.0, 1e-12);
        EXPECT_EQ(comparison.months[i].fit.days, 27);
    }
    EXPECT_EQ(comparison.all.days, 54);
    // Fitting one factor through zero over both months weights each month's factor by its sum of
    // r². That gives this weighted mean of 0.6 and 0.7.
    EXPECT_NEAR(comparison.all.k, (0.6 * xx[0] + 0.7 * xx[1]) / (xx[0] + xx[1]), 1e-12);
    // Two different factors cannot lie on one line, so the combined r² falls below 1 but stays
    // high.
    EXPECT_LT(comparison.all.r2, 1.0);
    EXPECT_GT(comparison.all.r2, 0.95);
}

TEST(KFactorTest, DaysThatDecideNothingGiveNoFactor)
{
    // A single SILSO day, 1 March, with SN 20.
    const std::vector<SilsoDay> silso = {{daysFromCivil({2024, 3, 1}), 20.0, true}};
    const struct {
        const char* name;
        std::vector<DayCounts> own;
        int days;
    } rows[] = {
        {"no day in common", {ownDay({2024, 3, 2}, 1, 1)}, 0},
        {"a spotless own day", {ownDay({2024, 3, 1}, 0, 0)}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the overall fit is checked here. Neither row gives a day with a nonzero own R to
        // scale against.
        const KFit fit = compareWithSilso(row.own, silso).all;
        EXPECT_TRUE(std::isnan(fit.k));
        EXPECT_EQ(fit.days, row.days);
    }
}

} // namespace
