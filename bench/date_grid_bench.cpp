// The grid for an instant beside the main grid, each drawn on the same
// canvases: a canvas that draws nothing (the computation alone), the window's
// image at screen size and a 600-dpi A4 page image. Each pair is best run
// interleaved, e.g.
//   grid-bench --benchmark_filter=DateGrid --benchmark_enable_random_interleaving=true
//              --benchmark_repetitions=10
// The main grid's state, surfaces and font repeat grid_bench.cpp's set-up.

#include "date_grid.h"
#include "kresli.h"
#include "qt_canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int screenWidth = 1150;
constexpr int screenHeight = 1050;
constexpr int screenFontPixels = 11;
constexpr int screenDpi = 96;
constexpr int printDpi = 600;
constexpr int printFontPoints = 8;
constexpr int bIndex = 0;
constexpr int lineIndex = 2;

// The main grid at screen scale with radius 500, and a 250 mm disk at 600 dpi.
grid::DrawingState kresliScreen() { return {500, printDpi, false, 0}; }
grid::DrawingState kresliPrint() { return {2953, printDpi, true, 0}; }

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

QFont labelFont(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

const QColor screenBrush(240, 240, 240);

QImage screenImage()
{
    QImage image(screenWidth, screenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage printPageImage()
{
    QImage image(4961, 7016, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(printDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

QFont printFont() { return labelFont(QtCanvas::pixelsForPoints(printFontPoints, printDpi)); }

class NullCanvas final : public grid::Canvas {
public:
    void Ellipse(int, int, int, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int, int, std::string_view) override {}
    void SetPenWidth(int) override {}
    int FontSize() const override { return size_; }
    void SetFontSize(int points) override { size_ = points; }

private:
    int size_ = 8;
};

// One drawing of either grid on a Qt canvas, kept out of line as
// grid_bench.cpp's is.
[[gnu::noinline]] void drawKresliOn(QPaintDevice& device, const QColor& brush, const QFont& font,
                                    grid::DrawingState state)
{
    QPainter painter(&device);
    QtCanvas canvas(painter, brush, font);
    grid::kresli(canvas, state, bIndex, lineIndex);
}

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
BENCHMARK_CAPTURE(BM_DateGrid_NullCanvas_Kresli, screen, kresliScreen())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateGrid_NullCanvas_Kresli, print600, kresliPrint())->Unit(benchmark::kMillisecond);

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
    const QFont font = labelFont(screenFontPixels);
    for (auto _ : bm)
        drawKresliOn(image, screenBrush, font, kresliScreen());
}
BENCHMARK(BM_DateGrid_Screen_Kresli)->Unit(benchmark::kMillisecond);

void BM_DateGrid_Screen(benchmark::State& bm)
{
    QImage image = screenImage();
    const QFont font = labelFont(screenFontPixels);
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
        drawKresliOn(image, Qt::white, font, kresliPrint());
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
