/*
 * Pairs the observer's day counts with SILSO's daily numbers by a merge walk over both sorted
 * lists. It then fits k through the origin for all pairs and again for each month, using the same
 * fitThroughOrigin.
 */
#include "k_factor.h"

#include <cmath>
#include <limits>

namespace logbook {

std::vector<PairedDay> pairedDays(const std::vector<DayCounts>& own, const std::vector<SilsoDay>& silso)
{
    std::vector<PairedDay> pairs;
    // The SILSO iterator only moves forward, so both lists must be in ascending day order. A day
    // missing from either list is passed over.
    auto s = silso.begin();
    for (const DayCounts& d : own) {
        if (!goodSeeing(d.seeing))
            continue;
        while (s != silso.end() && s->day < d.day)
            ++s;
        // Once SILSO's days run out, no later own day can be paired.
        if (s == silso.end())
            break;
        if (s->day == d.day)
            pairs.push_back({d.day, static_cast<double>(d.counts.r()), s->sn});
    }
    return pairs;
}

KFit fitThroughOrigin(const std::vector<PairedDay>& pairs)
{
    constexpr double undecided = std::numeric_limits<double>::quiet_NaN();
    double xy = 0.0;
    double xx = 0.0;
    double yy = 0.0;
    for (const PairedDay& p : pairs) {
        xy += p.own * p.silso;
        xx += p.own * p.own;
        yy += p.silso * p.silso;
    }
    KFit fit;
    fit.days = static_cast<int>(pairs.size());
    // xx is 0 when there are no pairs or the own R is 0 on every day; k and R2 are then NaN, while
    // days still gives the count.
    if (xx == 0.0)
        return {undecided, undecided, fit.days};
    fit.k = xy / xx;
    double residual = 0.0;
    for (const PairedDay& p : pairs)
        residual += (p.silso - fit.k * p.own) * (p.silso - fit.k * p.own);
    fit.r2 = yy == 0.0 ? undecided : 1.0 - residual / yy;
    return fit;
}

KComparison compareWithSilso(const std::vector<DayCounts>& own, const std::vector<SilsoDay>& silso)
{
    KComparison comparison;
    comparison.pairs = pairedDays(own, silso);
    comparison.all = fitThroughOrigin(comparison.pairs);
    std::vector<PairedDay> month;
    // Emits the month gathered so far as one MonthFit and empties it. The call after the loop
    // emits the last month.
    const auto close = [&] {
        if (!month.empty())
            comparison.months.push_back({monthOfDay(month.front().day), fitThroughOrigin(month)});
        month.clear();
    };
    for (const PairedDay& p : comparison.pairs) {
        if (!month.empty() && monthOfDay(month.front().day) != monthOfDay(p.day))
            close();
        month.push_back(p);
    }
    close();
    return comparison;
}

} // namespace logbook
