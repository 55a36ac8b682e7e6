#pragma once

// A month's report for a network, in exactly the columns it asks for:
//
//   AAVSO  the American relative sunspot number, one line a day and
//          observer, fields separated by one space:
//            Day Seeing UT g s W ng sg ns ss Obs
//          e.g. "12 E 2312 5 23 73 2 3 8 15 HUZR": the day of the month, the
//          AAVSO seeing letter, UT as hhmm, groups, spots, W = 10 g + s, then
//          groups and spots of the northern and the southern hemisphere, and
//          the observer's code
//   BAA    the BAA Solar Section, one line a day of one observer:
//            Day gn gs g fn fs f R
//   CSV    every field of every observation of the month (observation_csv.h)
//
// Lines end with LF (the CSV's rows with CR LF). An observation a line
// cannot be written for is named in `leftOut` (Czech) and left out: for
// AAVSO one without a seeing letter or an observer's code; for AAVSO and BAA
// an observer's second and later observation of a day, the day's first
// standing for it (day_series.h).

#include "logbook_error.h"
#include "observation.h"

#include <optional>
#include <string>
#include <vector>

namespace logbook {

enum class ReportFormat { aavso, baa, csv };

// "aavso", "baa", "csv" and back.
std::string formatName(ReportFormat format);
std::optional<ReportFormat> formatNamed(const std::string& name);

struct Report {
    std::string text;
    std::vector<std::string> leftOut;
};

// The report of a month's observations, in the order of their instants.
// Throws LogbookError (refused) for a BAA report of observations of more
// than one observer, naming them.
Report monthReport(ReportFormat format, const std::vector<Observation>& monthObservations);

// How an observation is named in messages: its instant and observer.
std::string observationName(const Observation& observation);

} // namespace logbook
