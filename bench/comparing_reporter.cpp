/*
 * Collects the time of every iteration run while passing each batch on to the console's report,
 * then, at Finalize, prints for each comparison the spread of its per-repetition ratios before the
 * console finishes. Times are kept per benchmark name and repetition index, in seconds and per
 * page. A comparison prints nothing unless both its names have been reported and share at least
 * one repetition index.
 */
#include "comparing_reporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace bench {

namespace {

// Takes the values by copy and sorts them, then interpolates linearly between neighbours. For
// example, four values with q 0.25 give position 0.75, so the result is v0 + 0.75 × (v1 − v0).
// Needs at least one value, which reportRatios ensures.
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double position = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

void printRatios(const char* clock, const std::vector<double>& ratios)
{
    std::printf("  %-4s median %.3f, quartiles %.3f - %.3f, range %.3f - %.3f\n", clock, quantile(ratios, 0.5),
                quantile(ratios, 0.25), quantile(ratios, 0.75), quantile(ratios, 0), quantile(ratios, 1));
}

} // namespace

// Colours on a terminal only, as the library's own console report does by
// default.
ComparingReporter::ComparingReporter(std::vector<Comparison> comparisons)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    , comparisons_(std::move(comparisons))
{
}

void ComparingReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows such as mean and median are skipped, and so are runs that failed.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // In seconds, whatever unit the benchmark reports in.
        const auto pages = run.counters.find("pages");
        // The divisor is the page count if it is positive, otherwise 1, times the unit's
        // multiplier. For example, 12 ms over 3 pages gives 12 / (3 × 1000) = 0.004 s.
        const double per = (pages != run.counters.end() && pages->second.value > 0 ? pages->second.value : 1.0) *
                           benchmark::GetTimeUnitMultiplier(run.time_unit);
        // A later run with the same name and repetition replaces the earlier one.
        times_[run.benchmark_name()][run.repetition_index] = {run.GetAdjustedRealTime() / per,
                                                              run.GetAdjustedCPUTime() / per};
    }
}

void ComparingReporter::Finalize()
{
    for (const Comparison& c : comparisons_)
        reportRatios(c);
    ConsoleReporter::Finalize();
}

void ComparingReporter::reportRatios(const Comparison& c)
{
    const auto benchmark = times_.find(c.benchmark);
    const auto floor = times_.find(c.floor);
    // A benchmark that was filtered out or never ran leaves its comparison unprinted.
    if (benchmark == times_.end() || floor == times_.end())
        return;
    std::vector<double> wall, cpu;
    for (const auto& [repetition, times] : benchmark->second) {
        const auto floorTimes = floor->second.find(repetition);
        // Only repetitions that the floor also has are paired.
        if (floorTimes == floor->second.end())
            continue;
        wall.push_back(times.wall / floorTimes->second.wall);
        cpu.push_back(times.cpu / floorTimes->second.cpu);
    }
    if (wall.empty())
        return;
    std::printf("\n%s / %s, %zu repetitions paired:\n", c.benchmark, c.floor, wall.size());
    printRatios("wall", wall);
    printRatios("CPU", cpu);
}

} // namespace bench
