#pragma once

#include <span>

// A benchmark and the floor it is compared with, by their names as Google
// Benchmark reports them ("BM_Screen_QtCanvas", "BM_DateGrid_NullCanvas/screen").
struct Comparison {
    const char* benchmark;
    const char* floor;
};

// The main of the benchmark programs that draw with Qt: a QApplication on
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise (fonts need a
// GUI application, images and files need no display), then the benchmarks
// that the command line selects, reported on the console. After the report
// come the ratios of each comparison whose two benchmarks ran, repetition by
// repetition (the n-th repetition of one against the n-th of the other):
// their median, quartiles and range, of wall and of CPU time. Two benchmarks
// run one after the other on a shared machine see different loads; run with
// --benchmark_enable_random_interleaving=true and repetitions, the
// repetitions of all benchmarks are shuffled together, so that the load falls
// on both alike. Returns the program's exit status.
int runQtBenchmarks(int argc, char** argv, std::span<const Comparison> comparisons = {});
