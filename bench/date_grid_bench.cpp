// The grid for an instant beside the main grid, each drawn on the same
// canvases: a canvas that draws nothing (the computation alone), the window's
// image at screen size and a 600-dpi A4 page image. Each pair is best run
// interleaved, e.g.
//   grid-bench --benchmark_filter=DateGrid --benchmark_enable_random_interleaving=true
//              --benchmark_repetitions=10

#include "bench_surfaces.h"
#include "date_grid.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

// The screen's resolution, whose print-scale metrics the window-size drawing
// of the grid for an instant uses.
constexpr int screenDpi = 96;

// The grid for an instant early in March (B0 -7.25, P -22.7) with the same
// radius and line width: on screen with the print-scale metrics of the
// screen's resolution, which puts the disk where the main grid's screen
// drawing has it; on paper at 600 dpi.
grid::DateGridOptions dateOptions(std::int32_t radius, std::int32_t resolution)
{
    return {{-7.25, -22.7, 123.45}, "2026-03-06 00:00 UT", radius, resolution, lineIndex + 1, 250, false};
}
grid::DateGridOptions dateScreen() { return dateOptions(500, screenDpi); }
grid::DateGridOptions datePrint() { return dateOptions(2953, printDpi); }

// One drawing of the grid for an instant on a Qt canvas, kept out of line as
// the main grid's is.
[[gnu::noinline]] void drawDateGridOn(QPaintDevice& device, const QColor& brush, const QFont& font,
                                      const grid::DateGridOptions& options)
{
    QPainter painter(&device);
    QtCanvas canvas(painter, brush, font);
    grid::drawDateGrid(canvas, options);
}

void BM_DateGrid_NullCanvas_Kresli(benchmark::State& bm, grid::DrawingState initial)
{
    NullCanvas canvas;
    for (auto _ : bm) {
        grid::DrawingState state = initial;
        grid::kresli(canvas, state, bIndex, lineIndex);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK_CAPTURE(BM_DateGrid_NullCanvas_Kresli, screen, screenState())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateGrid_NullCanvas_Kresli, print600, printState())->Unit(benchmark::kMillisecond);

void BM_DateGrid_NullCanvas(benchmark::State& bm, const grid::DateGridOptions& options)
{
    NullCanvas canvas;
    for (auto _ : bm) {
        grid::drawDateGrid(canvas, options);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_DateGrid_NullCanvas, screen, dateScreen())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateGrid_NullCanvas, print600, datePrint())->Unit(benchmark::kMillisecond);

void BM_DateGrid_Screen_Kresli(benchmark::State& bm)
{
    QImage image = screenImage();
    const QFont font = screenFont();
    for (auto _ : bm)
        drawOn(image, screenBrush, font, screenState());
}
BENCHMARK(BM_DateGrid_Screen_Kresli)->Unit(benchmark::kMillisecond);

void BM_DateGrid_Screen(benchmark::State& bm)
{
    QImage image = screenImage();
    const QFont font = screenFont();
    const grid::DateGridOptions options = dateScreen();
    for (auto _ : bm)
        drawDateGridOn(image, screenBrush, font, options);
}
BENCHMARK(BM_DateGrid_Screen)->Unit(benchmark::kMillisecond);

void BM_DateGrid_Print600_Kresli(benchmark::State& bm)
{
    QImage image = printPageImage();
    const QFont font = printFont();
    for (auto _ : bm)
        drawOn(image, Qt::white, font, printState());
}
BENCHMARK(BM_DateGrid_Print600_Kresli)->Unit(benchmark::kMillisecond);

void BM_DateGrid_Print600(benchmark::State& bm)
{
    QImage image = printPageImage();
    const QFont font = printFont();
    const grid::DateGridOptions options = datePrint();
    for (auto _ : bm)
        drawDateGridOn(image, Qt::white, font, options);
}
BENCHMARK(BM_DateGrid_Print600)->Unit(benchmark::kMillisecond);

} // namespace
