/*
 * Reduces observations to the first of each UT day and averages R over those days, so a day counts
 * once.
 */
#include "day_series.h"

namespace logbook {

std::vector<Observation> dayObservations(const std::vector<Observation>& observations)
{
    return firstOfEachDay(observations, [](const Observation& o) { return dayOf(o.utc); });
}

MonthSummary monthSummary(const std::vector<Observation>& monthObservations)
{
    const std::vector<Observation> days = dayObservations(monthObservations);
    MonthSummary summary;
    summary.days = static_cast<int>(days.size());
    long sum = 0;
    for (const Observation& o : days)
        sum += o.counts.r();
    // Days with R 40 and 60 give a mean of 50.
    summary.meanR = days.empty() ? 0.0 : static_cast<double>(sum) / static_cast<double>(days.size());
    return summary;
}

} // namespace logbook
