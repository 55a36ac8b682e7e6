// The networks' reports of a month, line for line, with what each leaves
// out and why.

#include "logbook_fixture.h"
#include "month_report.h"

#include <gtest/gtest.h>

using namespace logbook;
using namespace logbook_test;

namespace {

// Takes the observation by value and returns the copy with only the AAVSO letter changed, so that
// month lists can be built inline.
Observation seen(Observation o, std::optional<char> letter)
{
    o.seeing.aavso = letter;
    return o;
}

TEST(MonthReportTest, AavsoAndBaaLinesAreExactlyTheNetworksColumns)
{
    // The second entry gives gNorth 2, fNorth 8, gSouth 3, fSouth 15, so g = 5, f = 23 and R = 10
    // × 5 + 23 = 73.
    const std::vector<Observation> month = {
        seen(typed(utc(2024, 5, 3, 7, 5), 0, 0, 0, 0), 'G'),
        seen(typed(utc(2024, 5, 12, 23, 12), 2, 8, 3, 15), 'E'),
    };
    const struct {
        const char* name;
        ReportFormat format;
        const char* text;
    } rows[] = {
        {"AAVSO: a spotless day and the issue's example",
         ReportFormat::aavso,
         "3 G 0705 0 0 0 0 0 0 0 HUZR\n"
         "12 E 2312 5 23 73 2 3 8 15 HUZR\n"},
        {"BAA: the same days", ReportFormat::baa,
         "3 0 0 0 0 0 0 0\n"
         "12 2 3 5 8 15 23 73\n"},
    };
    // An AAVSO line is day, letter, hhmm, g, f, R, gN, gS, fN, fS and observer. A BAA line is day,
    // gN, gS, g, fN, fS, f, R, with no letter, time or observer.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Report report = monthReport(row.format, month);
        EXPECT_EQ(report.text, row.text);
        EXPECT_TRUE(report.leftOut.empty());
    }
}

TEST(MonthReportTest, WhatAReportCannotHoldIsNamedAndLeftOut)
{
    const std::vector<Observation> month = {
        seen(typed(utc(2024, 5, 2, 8, 0), 1, 1, 0, 0), std::nullopt),
        seen(typed(utc(2024, 5, 3, 8, 0), 1, 2, 0, 0, ""), 'G'),
        seen(typed(utc(2024, 5, 4, 8, 0), 1, 3, 0, 0), 'F'),
        seen(typed(utc(2024, 5, 4, 14, 30), 1, 4, 0, 0), 'G'),
        seen(typed(utc(2024, 5, 4, 9, 0), 1, 5, 0, 0, "ABC"), 'P'),
    };
    // AAVSO keeps two of the five observations. The 2 May one has no letter, the 3 May one has no
    // observer code, and the 14:30 one is the same observer's second observation of 4 May. The
    // other observer's 9:00 observation that day is kept.
    const Report report = monthReport(ReportFormat::aavso, month);
    EXPECT_EQ(report.text, "4 F 0800 1 3 13 1 0 3 0 HUZR\n"
                           "4 P 0900 1 5 15 1 0 5 0 ABC\n");
    EXPECT_EQ(report.leftOut,
              (std::vector<std::string>{
                  "2. 5. 2024 8:00 UT (HUZR): nemá seeing AAVSO (E, G, F, P), v hlášení AAVSO chybí",
                  "3. 5. 2024 8:00 UT: nemá kód pozorovatele, v hlášení AAVSO chybí",
                  "4. 5. 2024 14:30 UT (HUZR): další pozorování téhož dne, den v hlášení zastupuje první",
              }));

    // The BAA's report is one observer's: a month of two is refused, naming
    // them; one observer's takes every day, with or without a letter.
    try {
        monthReport(ReportFormat::baa, month);
        ADD_FAILURE() << "two observers taken";
    } catch (const LogbookError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Hlášení BAA je za jednoho pozorovatele, v měsíci jsou (bez kódu), ABC, HUZR: vyberte jednoho");
    }
    // One observer's days. BAA needs no letter, so 2 May stays. 4 May is the 8:00 observation with
    // R = 10 + 3 = 13, and the 14:30 one is the single entry left out.
    const std::vector<Observation> huzr = {month[0], month[2], month[3]};
    const Report baa = monthReport(ReportFormat::baa, huzr);
    EXPECT_EQ(baa.text, "2 1 0 1 1 0 1 11\n"
                        "4 1 0 1 3 0 3 13\n");
    EXPECT_EQ(baa.leftOut.size(), 1u);
}

TEST(MonthReportTest, AnEmptyMonthIsAnEmptyReport)
{
    for (const ReportFormat format : {ReportFormat::aavso, ReportFormat::baa}) {
        const Report report = monthReport(format, {});
        EXPECT_EQ(report.text, "");
        EXPECT_TRUE(report.leftOut.empty());
    }
    // The CSV format writes its header even for an empty month.
    EXPECT_EQ(monthReport(ReportFormat::csv, {}).text.substr(0, 7), "id,utc,");
}

} // namespace
