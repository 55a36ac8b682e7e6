/*
 * Runs the program's Google Benchmark cases inside a QApplication, which is created before any
 * benchmark runs, and follows the usual console report with comparisons against floors.
 * ComparingReporter records the adjusted wall and CPU time of each successful repetition, keyed by
 * benchmark name and repetition index. At Finalize it pairs each comparison's benchmark and floor
 * repetition by repetition and prints the spread of their time ratios.
 */
#include "qt_bench_main.h"

#include "bench_statistics.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class ComparingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours on a terminal only, as the library's own console report does
    // by default.
    explicit ComparingReporter(std::span<const Comparison> comparisons)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
        , comparisons_(comparisons)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregate rows and errored or skipped runs are left out, so only measured
            // repetitions pair; a later run with the same name and index replaces the earlier one.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()][run.repetition_index] = {run.GetAdjustedRealTime(),
                                                                      run.GetAdjustedCPUTime()};
        }
    }

    void Finalize() override
    {
        for (const Comparison& c : comparisons_)
            reportRatios(c);
        ConsoleReporter::Finalize();
    }

private:
    struct Times {
        double wall;
        double cpu;
    };

    void reportRatios(const Comparison& c)
    {
        const auto benchmark = times_.find(c.benchmark);
        const auto floor = times_.find(c.floor);
        // A comparison whose benchmark or floor did not run, e.g. one filtered out by
        // --benchmark_filter, prints nothing; so does one with no repetition index in common.
        if (benchmark == times_.end() || floor == times_.end())
            return;
        std::vector<double> wall, cpu;
        for (const auto& [repetition, times] : benchmark->second) {
            const auto floorTimes = floor->second.find(repetition);
            if (floorTimes == floor->second.end())
                continue;
            // Each ratio comes from one repetition, e.g. 12 ms against a floor of 4 ms gives 3.0.
            wall.push_back(times.wall / floorTimes->second.wall);
            cpu.push_back(times.cpu / floorTimes->second.cpu);
        }
        if (wall.empty())
            return;
        std::printf("\n%s / %s, %zu repetitions paired:\n", c.benchmark, c.floor, wall.size());
        printRatios("wall", wall);
        printRatios("CPU", cpu);
    }

    static void printRatios(const char* clock, const std::vector<double>& ratios)
    {
        std::printf("  %-4s median %.3f, quartiles %.3f - %.3f, range %.3f - %.3f\n", clock, median(ratios),
                    quantile(ratios, 0.25), quantile(ratios, 0.75), quantile(ratios, 0), quantile(ratios, 1));
    }

    std::span<const Comparison> comparisons_;
    std::map<std::string, std::map<std::int64_t, Times>> times_;
};

} // namespace

int runQtBenchmarks(int argc, char** argv, std::span<const Comparison> comparisons)
{
    // Without a display the windows still open, unless QT_QPA_PLATFORM names another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name, so the --benchmark_ flags stay in argv for
    // benchmark::Initialize.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ComparingReporter reporter(comparisons);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
