// Opening pictures of the Sun and finding their disk, against the floor of
// decoding the same pixels alone; and the redraw of the window's picture
// area while zooming and panning. Best run interleaved, e.g.
//   picture-bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=10

#include "bench_pictures.h"
#include "image/grid_overlay.h"
#include "image/picture_canvas.h"
#include "image/picture_file.h"
#include "image/sun_picture.h"
#include "image/sun_picture_window.h"
#include "qt_bench_main.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <fitsio.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

// What the window does before it shows a picture: read it, and find its
// disk (or take it from the header).
void openAndFindDisk(const QString& path)
{
    const OpenedPicture picture = openPicture(path);
    const auto disk = image::automaticDisk(picture.raster, frameOf(picture));
    benchmark::DoNotOptimize(disk);
}

void BM_OpenFits4096(benchmark::State& state)
{
    const QString path = bench::fitsPicture();
    for (auto _ : state)
        openAndFindDisk(path);
}
BENCHMARK(BM_OpenFits4096)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// cfitsio reading the same pixels into a float buffer, and nothing else.
void BM_OpenFits4096_Floor(benchmark::State& state)
{
    const std::string path = QFile::encodeName(bench::fitsPicture()).toStdString();
    for (auto _ : state) {
        fitsfile* file = nullptr;
        int status = 0;
        fits_open_diskfile(&file, path.c_str(), READONLY, &status);
        std::vector<float> pixels(4096 * 4096);
        float blank = std::numeric_limits<float>::quiet_NaN();
        int anyBlank = 0;
        fits_read_img(file, TFLOAT, 1, static_cast<LONGLONG>(pixels.size()), &blank, pixels.data(), &anyBlank,
                      &status);
        fits_close_file(file, &status);
        benchmark::DoNotOptimize(pixels.data());
        if (status != 0)
            state.SkipWithError("cfitsio failed");
    }
}
BENCHMARK(BM_OpenFits4096_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_OpenJpeg6000x4000(benchmark::State& state)
{
    const QString path = bench::jpegPicture();
    for (auto _ : state)
        openAndFindDisk(path);
}
BENCHMARK(BM_OpenJpeg6000x4000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// QImageReader decoding the same JPEG, and nothing else.
void BM_OpenJpeg6000x4000_Floor(benchmark::State& state)
{
    const QString path = bench::jpegPicture();
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage decoded = reader.read();
        benchmark::DoNotOptimize(decoded.constBits());
        if (decoded.isNull())
            state.SkipWithError("no picture");
    }
}
BENCHMARK(BM_OpenJpeg6000x4000_Floor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One repaint of the window's picture area at 1600 x 1000 (the picture
// scaled and the disk and grid over it), each after a step of zoom or pan
// as the wheel and a drag make them: from fitted to 9 times larger and
// back, panning between the steps. The cost differs from step to step, so
// every repetition runs the same whole cycles of the 40 steps.
constexpr int redrawsPerCycle = 40;
constexpr int redrawCycles = 3;
void redraw(benchmark::State& state, const QString& path, bool grid = true)
{
    SunPictureWindow window(openPicture(path), nullptr);
    window.setGivenTime(QDateTime(QDate(2015, 3, 6), QTime(9, 30), Qt::UTC));
    window.setGridShown(grid);
    PictureCanvas* canvas = window.canvas();
    // The window sized so that its layout gives the picture area 1600 x
    // 1000 pixels. The offscreen platform's screen is smaller than that:
    // the first resize after the window is framed places it on the screen
    // again (see placeOnScreen), so it is sized a second time.
    window.show();
    QCoreApplication::processEvents();
    for (int attempt = 0; attempt < 2 && canvas->size() != QSize(1600, 1000); ++attempt) {
        window.resize(window.width() + 1600 - canvas->width(), window.height() + 1000 - canvas->height());
        QCoreApplication::processEvents();
    }
    if (canvas->size() != QSize(1600, 1000))
        state.SkipWithError("the picture area is not 1600 x 1000");
    canvas->fitToWindow();
    QImage target(1600, 1000, QImage::Format_RGB32);
    // Qt's first paint sets up its fonts and caches once: not a redraw.
    canvas->render(&target);
    int step = 0;
    std::chrono::duration<double, std::milli> slowest{0.0};
    for (auto _ : state) {
        const int phase = step++ % redrawsPerCycle;
        if (phase == 0)
            canvas->fitToWindow();
        else if (phase % 2 == 1)
            canvas->zoomBy(phase < 20 ? 1.25 : 0.8, QPointF(800 + phase * 5, 500 - phase * 3));
        else
            canvas->panBy(QPointF(phase < 20 ? -17 : 17, 11));
        const auto start = std::chrono::steady_clock::now();
        canvas->render(&target);
        benchmark::DoNotOptimize(target.constBits());
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start));
    }
    // The slowest redraw of the repetition, wall time in ms: the mean may
    // hide a step that misses the frame.
    state.counters["slowest_ms"] = slowest.count();
}
void BM_Redraw1600x1000_Jpeg(benchmark::State& state) { redraw(state, bench::jpegPicture()); }
void BM_Redraw1600x1000_Fits(benchmark::State& state) { redraw(state, bench::fitsPicture()); }
// The same with the grid hidden: the picture's share of the redraw.
void BM_Redraw1600x1000_Jpeg_NoGrid(benchmark::State& state) { redraw(state, bench::jpegPicture(), false); }
void redrawRuns(benchmark::internal::Benchmark* b)
{
    b->Iterations(redrawsPerCycle * redrawCycles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_Redraw1600x1000_Jpeg)->Apply(redrawRuns);
BENCHMARK(BM_Redraw1600x1000_Jpeg_NoGrid)->Apply(redrawRuns);
BENCHMARK(BM_Redraw1600x1000_Fits)->Apply(redrawRuns);

const Comparison comparisons[] = {
    {"BM_OpenFits4096/process_time/real_time", "BM_OpenFits4096_Floor/process_time/real_time"},
    {"BM_OpenJpeg6000x4000/process_time/real_time", "BM_OpenJpeg6000x4000_Floor/process_time/real_time"},
};

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, comparisons); }
