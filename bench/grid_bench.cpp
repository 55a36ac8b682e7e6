// grid-bench: how long the grid takes to compute and to draw on the surfaces
// the program draws on: the window (a 1150 × 1050 image at screen scale), a
// 600-dpi A4 page image and a 600-dpi PDF, next to the floor of the screen
// drawing (the same segments and texts painted straight from a prepared list)
// and one whole print job into a PDF file. At the end it compares the
// benchmarks that have a floor, repetition by repetition.

#include "bench_surfaces.h"
#include "drawing_scene.h"
#include "command/command_error.h"
#include "qt_bench_main.h"
#include "tform1.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace bench;

void BM_Kresli_NullCanvas(benchmark::State& bm, grid::DrawingState initial)
{
    NullCanvas canvas;
    for (auto _ : bm) {
        grid::DrawingState state = initial;
        grid::kresli(canvas, state, bIndex, lineIndex);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK_CAPTURE(BM_Kresli_NullCanvas, screen, screenState())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kresli_NullCanvas, print600, printState())->Unit(benchmark::kMillisecond);

void BM_Screen_QtCanvas(benchmark::State& bm)
{
    QImage image = screenImage();
    const QFont font = screenFont();
    for (auto _ : bm)
        drawOn(image, screenBrush, font, screenState());
}
BENCHMARK(BM_Screen_QtCanvas)->Unit(benchmark::kMillisecond);

void BM_Screen_Floor(benchmark::State& bm)
{
    QImage image = screenImage();
    const QFont font = screenFont();
    SceneRecorder recorder(image, font);
    grid::DrawingState state = screenState();
    grid::kresli(recorder, state, bIndex, lineIndex);
    const Scene scene = recorder.take();

    // The floor is only a floor if it paints what the canvas paints. It
    // draws the drawing's own segments with QPainter's rule for the end
    // point, which differs from the canvas's on lines drawn leftwards or
    // upwards, so a few pixels at their ends and on their diagonal steps may
    // differ; anything more means it draws something else.
    QImage expected = screenImage();
    drawOn(expected, screenBrush, font, screenState());
    {
        QPainter painter(&image);
        paintScene(painter, scene, screenBrush);
    }
    long long differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != expected.pixel(x, y);
    bm.counters["differing_pixels"] = static_cast<double>(differing);
    if (differing > image.width() * image.height() / 100) {
        bm.SkipWithError("the prepared list paints other pixels than the Qt canvas");
        return;
    }

    for (auto _ : bm) {
        QPainter painter(&image);
        paintScene(painter, scene, screenBrush);
    }
}
BENCHMARK(BM_Screen_Floor)->Unit(benchmark::kMillisecond);

void BM_Print600_PageImage(benchmark::State& bm)
{
    QImage image = printPageImage();
    const QFont font = printFont();
    for (auto _ : bm)
        drawOn(image, Qt::white, font, printState());
}
BENCHMARK(BM_Print600_PageImage)->Unit(benchmark::kMillisecond);

// The PDF is written to memory that is kept from one document to the next, so
// that growing the buffer is not timed; the writer is made anew for every
// document, as a print job makes its own.
void BM_Print600_Pdf(benchmark::State& bm)
{
    const QFont font = printFont();
    QByteArray pdf;
    pdf.reserve(1 << 20);
    for (auto _ : bm) {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QPdfWriter writer(&buffer);
        writer.setResolution(printDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        drawOn(writer, Qt::white, font, printState());
    }
    bm.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_Print600_Pdf)->Unit(benchmark::kMillisecond);

// The window's print command after the dialog: the default grid (B 0, line
// width 3, a 250 mm disk) printed at 600 dpi into a PDF file.
void BM_PrintJob_PdfFile(benchmark::State& bm)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        bm.SkipWithError("no temporary directory");
        return;
    }
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));
    TForm1 window;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(printDpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    try {
        for (auto _ : bm)
            window.printOn(printer);
    } catch (const CommandError& e) {
        bm.SkipWithError(e.what());
        return;
    }
    bm.counters["pdf_bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_PrintJob_PdfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmarks compared with a floor: the screen drawing and its floor, and
// the grid for an instant and the main grid on the same canvas
// (date_grid_bench.cpp).
const Comparison comparisons[] = {
    {"BM_Screen_QtCanvas", "BM_Screen_Floor"},
    {"BM_DateGrid_NullCanvas/screen", "BM_DateGrid_NullCanvas_Kresli/screen"},
    {"BM_DateGrid_NullCanvas/print600", "BM_DateGrid_NullCanvas_Kresli/print600"},
    {"BM_DateGrid_Screen", "BM_DateGrid_Screen_Kresli"},
    {"BM_DateGrid_Print600", "BM_DateGrid_Print600_Kresli"},
};

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, comparisons); }
