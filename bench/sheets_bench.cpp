// sheets-bench: how long a set of sheets takes to write, per page, beside
// one saved PDF of the same drawing and a set of one sheet: a year of daily
// sheets at 150 mm (the case to be written within 5 s and 40 MB), as
// grid-sheets and the dialog "Sada listů" write it, into a file of a
// temporary folder. At the end it compares the cost of a page of the year
// with the others, repetition by repetition.

#include "command/command_error.h"
#include "comparing_reporter.h"
#include "export/drawing_export.h"
#include "sheets/sheet_set.h"
#include "sheets/sheet_set_writer.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Daily sheets from 1 January 2027 at 10:00 in Prague, 150 mm on A4.
SheetSetRequest sheetsOf(int days)
{
    const QDate first(2027, 1, 1);
    return {first, first.addDays(days - 1), 1, QTime(10, 0), QTimeZone("Europe/Prague"), 150};
}

// The whole set as the tool writes it, its layout included: wall-clock and
// the process's processor time, as the set is drawn on two threads.
// Counters: the pages (the comparisons are per page) and the file's size.
void BM_SheetSet(benchmark::State& bm)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        bm.SkipWithError("no temporary folder");
        return;
    }
    const int days = static_cast<int>(bm.range(0));
    const SheetSetRequest request = sheetsOf(days);
    const QString path = dir.filePath(QStringLiteral("listy.pdf"));
    try {
        for (auto _ : bm)
            writeSheetSet(prepareSheetSet(request), path);
    } catch (const CommandError& e) {
        bm.SkipWithError(e.what());
        return;
    }
    bm.counters["pages"] = days;
    bm.counters["file_bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_SheetSet)->Arg(365)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The first sheet's grid saved as the window "Síť pro datum" saves it: its
// page chosen, drawn by Qt's PDF writer at its default compression, marked
// for 100 % and written to a file.
void BM_SavedPdf(benchmark::State& bm)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        bm.SkipWithError("no temporary folder");
        return;
    }
    const ExportTarget target{dir.filePath(QStringLiteral("sit.pdf")), ExportFormat::Pdf};
    try {
        const SheetSet set = prepareSheetSet(sheetsOf(1));
        for (auto _ : bm)
            exportDrawing(set.sheets.front().drawing, target, set.title);
    } catch (const CommandError& e) {
        bm.SkipWithError(e.what());
        return;
    }
    bm.counters["pages"] = 1;
    bm.counters["file_bytes"] = static_cast<double>(QFileInfo(target.path).size());
}
BENCHMARK(BM_SavedPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

const bench::Comparison comparisons[] = {
    {"BM_SheetSet/365/process_time/real_time", "BM_SavedPdf/process_time/real_time"},
    {"BM_SheetSet/365/process_time/real_time", "BM_SheetSet/1/process_time/real_time"},
};

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no display is needed to write PDFs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::ComparingReporter reporter(comparisons);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
