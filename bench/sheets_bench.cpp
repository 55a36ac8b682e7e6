// sheets-bench: what a year of daily sheets at 150 mm costs (the set to be
// written within 5 s and 40 MB), written as grid-sheets and the dialog "Sada
// listů" write it, beside the same 365 drawings saved as 365 PDFs of one
// page each, as the window "Síť pro datum" saves one, and as 365 sets of one
// sheet. The benchmarks of one argument write the same pages into files of a
// temporary folder, so that the ratios at the end are those of the cost of a
// page. The argument is the number of days: 365, and 8 for counting
// instructions with callgrind, where a year takes too long.

#include "command/command_error.h"
#include "export/drawing_export.h"
#include "qt_bench_main.h"
#include "sheets/freed_memory.h"
#include "sheets/sheet_set.h"
#include "sheets/sheet_set_writer.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// `count` daily sheets from `first` at 10:00 in Prague, 150 mm on A4.
SheetSetRequest sheetsFrom(QDate first, int count)
{
    return {first, first.addDays(count - 1), 1, QTime(10, 0), QTimeZone("Europe/Prague"), 150};
}

const QDate firstDay(2027, 1, 1);

// Runs `write` once an iteration with a file name in a temporary folder;
// counts the bytes of the files written in the last iteration.
template <class Write>
void timeWriting(benchmark::State& bm, const Write& write)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        bm.SkipWithError("no temporary folder");
        return;
    }
    qint64 bytes = 0;
    try {
        for (auto _ : bm)
            bytes = write(dir);
    } catch (const CommandError& e) {
        bm.SkipWithError(e.what());
        return;
    }
    bm.counters["file_bytes"] = static_cast<double>(bytes);
}

// The whole year as one set, its layout included. Wall-clock time and the
// process's processor time, as the set is drawn on as many threads as the
// computer has cores.
void BM_SheetSet(benchmark::State& bm)
{
    const SheetSetRequest set = sheetsFrom(firstDay, static_cast<int>(bm.range(0)));
    timeWriting(bm, [&](const QTemporaryDir& dir) {
        const QString path = dir.filePath(QStringLiteral("listy.pdf"));
        writeSheetSet(prepareSheetSet(set), path);
        return QFileInfo(path).size();
    });
}
BENCHMARK(BM_SheetSet)->Arg(365)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Each day's grid, the same drawing as the set's page, saved as the window
// "Síť pro datum" saves it: its page chosen, drawn by Qt's PDF writer at its
// own compression, marked for 100 % and written to a file of its own.
void BM_SavedPdfs(benchmark::State& bm)
{
    const SheetSet set = prepareSheetSet(sheetsFrom(firstDay, static_cast<int>(bm.range(0))));
    timeWriting(bm, [&](const QTemporaryDir& dir) {
        qint64 bytes = 0;
        for (std::size_t k = 0; k < set.sheets.size(); ++k) {
            const ExportTarget target{dir.filePath(QStringLiteral("sit-%1.pdf").arg(k)), ExportFormat::Pdf};
            exportDrawing(set.sheets[k].drawing, target, set.title);
            bytes += QFileInfo(target.path).size();
        }
        return bytes;
    });
}
BENCHMARK(BM_SavedPdfs)->Arg(365)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Each day as a set of its own, one sheet.
void BM_SheetSetsOfOne(benchmark::State& bm)
{
    timeWriting(bm, [&](const QTemporaryDir& dir) {
        qint64 bytes = 0;
        for (int k = 0; k < bm.range(0); ++k) {
            const QString path = dir.filePath(QStringLiteral("list-%1.pdf").arg(k));
            writeSheetSet(prepareSheetSet(sheetsFrom(firstDay.addDays(k), 1)), path);
            bytes += QFileInfo(path).size();
        }
        return bytes;
    });
}
BENCHMARK(BM_SheetSetsOfOne)->Arg(365)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

const Comparison comparisons[] = {
    {"BM_SheetSet/365/process_time/real_time", "BM_SavedPdfs/365/process_time/real_time"},
    {"BM_SheetSet/365/process_time/real_time", "BM_SheetSetsOfOne/365/process_time/real_time"},
    {"BM_SheetSet/8/process_time/real_time", "BM_SavedPdfs/8/process_time/real_time"},
    {"BM_SheetSet/8/process_time/real_time", "BM_SheetSetsOfOne/8/process_time/real_time"},
};

} // namespace

int main(int argc, char** argv)
{
    // As grid-sheets does, for every benchmark alike.
    keepFreedMemory();
    return runQtBenchmarks(argc, argv, comparisons);
}
