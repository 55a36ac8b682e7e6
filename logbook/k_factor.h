#pragma once

// The observer's personal k factor: how the observer's relative number R
// compares with the international sunspot number over the days both have.
// SILSO's number is taken as k times the observer's R: k is the slope of the
// least-squares line through the origin,
//   k = sum(own * silso) / sum(own^2),
// and R2 = 1 - sum((silso - k own)^2) / sum(silso^2), the share of SILSO's
// numbers the line explains as it is counted for a line through the origin.
// Month by month, so that a drift shows.

#include "civil_date.h"
#include "logbook_store.h"
#include "silso_file.h"

#include <vector>

namespace logbook {

// A day both series have: the observer's R and SILSO's.
struct PairedDay {
    long day = 0;
    double own = 0.0;
    double silso = 0.0;
};

// A fit over some days: k and R2 are NaN when the days do not decide them
// (none, or the observer's R 0 on every one; R2 also when SILSO's numbers
// are all 0).
struct KFit {
    double k = 0.0;
    double r2 = 0.0;
    int days = 0;
};

struct MonthFit {
    Month month;
    KFit fit;
};

struct KComparison {
    std::vector<PairedDay> pairs;
    KFit all;
    std::vector<MonthFit> months; // each month with a paired day, in order
};

// The days that both have, from the observer's days (Logbook::dayCounts,
// in order) and SILSO's (readSilsoDaily, in order), leaving out the days
// whose seeing is given and not good (goodSeeing).
std::vector<PairedDay> pairedDays(const std::vector<DayCounts>& own, const std::vector<SilsoDay>& silso);

KFit fitThroughOrigin(const std::vector<PairedDay>& pairs);

KComparison compareWithSilso(const std::vector<DayCounts>& own, const std::vector<SilsoDay>& silso);

} // namespace logbook
