// logbook-bench: the observer's log at the size of 60 years of daily
// observations (about 22,000 days and 150,000 groups, sample_log.h): opening
// a month in the window, the plots of the daily R and the butterfly diagram
// over all 60 years, adding an observation, opening the log, and the file's
// size. Each plot beside its floor, the same plot's data read from the log
// and built without painting it.

#include "logbook/log_plots.h"
#include "logbook/logbook_window.h"
#include "logbook/plot_painter.h"
#include "qt_bench_main.h"
#include "sample_log.h"

#include "location_text.h"
#include "logbook_store.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

const PlotSpan sixtyYears{{1965, 1}, {2024, 12}};

// The 60-year log, made once for the whole run in a temporary folder.
struct SampleLog {
    QTemporaryDir dir;
    std::string path;
    std::size_t days = 0;
    std::size_t groups = 0;
    // The file's size as made, before the benchmark of adding adds to it.
    std::uintmax_t bytes = 0;

    SampleLog()
    {
        path = dir.filePath(QStringLiteral("denik.sqlite")).toStdString();
        {
            logbook::Logbook log(path);
            const std::vector<logbook::Observation> observations = sample_log::observations(1965, 60, 1965);
            for (const logbook::Observation& o : observations)
                groups += o.groups.size();
            days = observations.size();
            log.importObservations(observations);
        }
        // Closed, the log has taken its journal in.
        bytes = std::filesystem::file_size(path);
    }
};

SampleLog& sample()
{
    static SampleLog log;
    return log;
}

logbook::Logbook& openLog()
{
    static logbook::Logbook log(sample().path);
    return log;
}

void countSize(benchmark::State& bm)
{
    bm.counters["db_bytes"] = static_cast<double>(sample().bytes);
    bm.counters["days"] = static_cast<double>(sample().days);
    bm.counters["groups"] = static_cast<double>(sample().groups);
}

// The window's month, month after month of a year of high activity: the
// month's observations read with their groups, the table filled, its
// columns fitted, the month's mean and the groups of the row chosen.
void BM_OpenMonth(benchmark::State& bm)
{
    LogbookWindow window(QString::fromStdString(sample().path), {2014, 1});
    logbook::Month month{2014, 1};
    for (auto _ : bm) {
        month = month.month == 12 ? logbook::Month{2014, 1} : month.next();
        window.setMonth(month);
    }
}
BENCHMARK(BM_OpenMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its floor: the month's observations read from the log alone.
void BM_MonthQuery(benchmark::State& bm)
{
    logbook::Month month{2014, 1};
    for (auto _ : bm) {
        month = month.month == 12 ? logbook::Month{2014, 1} : month.next();
        benchmark::DoNotOptimize(openLog().month(month, {}));
    }
}
BENCHMARK(BM_MonthQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plot of all 60 years as the plot window shows it: read, built and
// painted into an image of the saved files' size.
void timePlot(benchmark::State& bm, PlotKind kind, bool paint)
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    std::size_t marks = 0;
    for (auto _ : bm) {
        const Figure figure = logPlot(openLog(), kind, sixtyYears, {}, {});
        marks = 0;
        for (const PlotPanel& panel : figure.panels)
            for (const PointCloud& cloud : panel.clouds)
                marks += cloud.points.size();
        if (paint) {
            QPainter painter(&image);
            paintFigure(painter, image.rect(), figure);
        }
    }
    bm.counters["points"] = static_cast<double>(marks);
}

void BM_RPlot(benchmark::State& bm) { timePlot(bm, PlotKind::r, true); }
void BM_RPlotData(benchmark::State& bm) { timePlot(bm, PlotKind::r, false); }
void BM_Butterfly(benchmark::State& bm) { timePlot(bm, PlotKind::butterfly, true); }
void BM_ButterflyData(benchmark::State& bm) { timePlot(bm, PlotKind::butterfly, false); }
BENCHMARK(BM_RPlot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RPlotData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Butterfly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ButterflyData)->Unit(benchmark::kMillisecond)->UseRealTime();

// One observation of a picture with seven groups added to the 60-year log,
// committed; each in a minute of 1964, before the sample. The counters give
// the size of the log as made, before these additions.
void BM_Add(benchmark::State& bm)
{
    static int minute = 0;
    for (auto _ : bm) {
        ++minute;
        logbook::Observation o;
        o.utc = {1964, 1 + minute / 44640 % 12, 1 + minute / 1440 % 28, minute / 60 % 24, minute % 60, 0.0};
        o.observer = "BENCH";
        o.source = logbook::Source::picture;
        char sha[65];
        std::snprintf(sha, sizeof sha, "%064x", 0x10000000 + minute);
        o.pictureSha256 = sha;
        for (int i = 1; i <= 7; ++i) {
            logbook::GroupDay g;
            g.number = i;
            g.latDeg = i % 2 ? 12.0 + i : -12.0 - i;
            g.cmdDeg = i * 10.0 - 40.0;
            g.carringtonDeg = 100.0 + i;
            g.location = measure::locationText(g.latDeg, g.cmdDeg);
            g.spots = i;
            (g.latDeg >= 0 ? o.counts.gNorth : o.counts.gSouth) += 1;
            (g.latDeg >= 0 ? o.counts.fNorth : o.counts.fSouth) += g.spots;
            o.groups.push_back(g);
        }
        openLog().add(o);
    }
    countSize(bm);
}
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the log as sun-log does on every run: the checks of the file
// (SQLite's quick_check of the whole file) and the switch to WAL.
void BM_OpenLog(benchmark::State& bm)
{
    for (auto _ : bm)
        logbook::Logbook log(sample().path);
    countSize(bm);
}
BENCHMARK(BM_OpenLog)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr Comparison comparisons[] = {
    {"BM_OpenMonth/real_time", "BM_MonthQuery/real_time"},
    {"BM_RPlot/real_time", "BM_RPlotData/real_time"},
    {"BM_Butterfly/real_time", "BM_ButterflyData/real_time"},
};

} // namespace

int main(int argc, char** argv)
{
    // The sample is made before any benchmark runs, so that none of them
    // counts its making.
    sample();
    return runQtBenchmarks(argc, argv, comparisons);
}
