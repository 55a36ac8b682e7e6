// export-bench: how long saving the default grid (250 mm, B 0, line width 3)
// takes and how large the files are: the whole export to a PDF and to an SVG
// file, as the save command runs it after its dialog, and the steps of each
// that are its own (the page's choice, the PrintScaling mark, joining the
// SVG's lines).

#include "command/command_error.h"
#include "export/drawing_export.h"
#include "export/export_page.h"
#include "export/pdf_print_scaling.h"
#include "export/svg_export.h"
#include "export/svg_lines.h"
#include "qt_bench_main.h"
#include "tform1.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString title = QStringLiteral("Tarmelová síť: průměr 250 mm, B = 0°");

// The window's drawing as it starts, laid out for a saved file.
PaperDrawing defaultDrawing()
{
    TForm1 window;
    return window.paperDrawing(exportResolution);
}

// One whole export into a file of a temporary folder, made anew by every
// iteration as the save command makes it; wall-clock time, as the file is
// written to disk.
void BM_Export(benchmark::State& bm, ExportFormat format, const char* name)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        bm.SkipWithError("no temporary folder");
        return;
    }
    const PaperDrawing drawing = defaultDrawing();
    const ExportTarget target{dir.filePath(QString::fromLatin1(name)), format};
    try {
        for (auto _ : bm)
            exportDrawing(drawing, target, title);
    } catch (const CommandError& e) {
        bm.SkipWithError(e.what());
        return;
    }
    bm.counters["file_bytes"] = static_cast<double>(QFileInfo(target.path).size());
}
BENCHMARK_CAPTURE(BM_Export, pdf, ExportFormat::Pdf, "sit.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, svg, ExportFormat::Svg, "sit.svg")->Unit(benchmark::kMillisecond)->UseRealTime();

// The page for the drawing: one drawing on a canvas that only measures.
void BM_ExportPageSize(benchmark::State& bm)
{
    const PaperDrawing drawing = defaultDrawing();
    for (auto _ : bm)
        benchmark::DoNotOptimize(exportPage(drawing, exportResolution));
}
BENCHMARK(BM_ExportPageSize)->Unit(benchmark::kMillisecond);

// qpdf reading the PDF that Qt wrote, adding the mark and writing it again.
void BM_PrintScalingMark(benchmark::State& bm)
{
    const PaperDrawing drawing = defaultDrawing();
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(exportResolution);
        writer.setPageSize(QPageSize(QPageSize::A3));
        QPainter painter(&writer);
        drawOnPaper(painter, drawing);
    }
    for (auto _ : bm)
        benchmark::DoNotOptimize(withPrintScalingNone(pdf));
    bm.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_PrintScalingMark)->Unit(benchmark::kMillisecond);

// Joining the lines of the SVG that Qt's generator wrote.
void BM_JoinSvgLines(benchmark::State& bm)
{
    const PaperDrawing drawing = defaultDrawing();
    const QByteArray svg = generatedSvg(drawing, {14031, 19843}, exportResolution, title);
    QByteArray joined;
    for (auto _ : bm) {
        joined = joinSvgLines(svg);
        benchmark::DoNotOptimize(joined.data());
    }
    bm.counters["generated_bytes"] = static_cast<double>(svg.size());
    bm.counters["joined_bytes"] = static_cast<double>(joined.size());
}
BENCHMARK(BM_JoinSvgLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
