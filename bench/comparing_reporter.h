#pragma once

// The benchmarks' console report, followed by the ratio of each compared
// benchmark to its floor in each repetition.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A benchmark and the floor it is compared with, by their names.
struct Comparison {
    const char* benchmark;
    const char* floor;
};

// The console's report, followed by the ratio of each compared benchmark to
// its floor in each repetition (the n-th repetition of one against the n-th
// of the other): its median, quartiles and range, of wall and of CPU time.
// A run with the counter "pages" is counted per page: its times are divided
// by it. Benchmarks of different time units compare alike. Two benchmarks run one after the other on a shared machine see
// different loads; run with --benchmark_enable_random_interleaving=true and
// repetitions, the repetitions of all benchmarks are shuffled together, so
// that the load falls on both alike.
class ComparingReporter final : public benchmark::ConsoleReporter {
public:
    template <std::size_t N>
    explicit ComparingReporter(const Comparison (&comparisons)[N])
        : ComparingReporter(std::vector<Comparison>(comparisons, comparisons + N))
    {
    }
    explicit ComparingReporter(std::vector<Comparison> comparisons);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Times {
        double wall;
        double cpu;
    };

    void reportRatios(const Comparison& c);

    std::vector<Comparison> comparisons_;
    std::map<std::string, std::map<std::int64_t, Times>> times_;
};

} // namespace bench
