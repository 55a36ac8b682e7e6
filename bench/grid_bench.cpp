// grid-bench: how long the grid takes to compute and to draw on the surfaces
// the program draws on: the window (a 1150 × 1050 image at screen scale), a
// 600-dpi A4 page image and a 600-dpi PDF, next to the floor of the screen
// drawing (the same segments and texts painted straight from a prepared list)
// and one whole print job into a PDF file. At the end it compares the
// benchmarks that have a floor, repetition by repetition.

#include "bench_surfaces.h"
#include "command/command_error.h"
#include "tform1.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using namespace bench;

// One drawing turned into QPainter calls: the runs of line segments between
// the other calls, the texts with their cells measured, and the pen and font
// changes, in the order the grid makes them.
struct Scene {
    struct Text {
        QRect cell;
        QPoint baseline;
        QString text;
    };
    using Step = std::variant<QRect, QVector<QLine>, Text, QPen, QFont>;
    std::vector<Step> steps;
};

// Records a drawing as a Scene, with the pens, font heights and text cells
// the Qt canvas uses on the same device.
class SceneRecorder final : public grid::Canvas {
public:
    SceneRecorder(QPaintDevice& device, const QFont& font)
        : device_(device)
        , font_(font)
        , dpiY_(device.logicalDpiY())
        , fontHeight_(font.pixelSize())
    {
        SetPenWidth(1);
        applyFont();
    }

    void Ellipse(int x1, int y1, int x2, int y2) override
    {
        endRun();
        scene_.steps.emplace_back(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
    void MoveTo(int x, int y) override { position_ = {x, y}; }
    void LineTo(int x, int y) override
    {
        run_.append(QLine(position_, {x, y}));
        position_ = {x, y};
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        endRun();
        const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        const QFontMetrics metrics(font_, &device_);
        scene_.steps.emplace_back(Scene::Text{QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                                              QPoint(x, y + metrics.ascent()), s});
    }
    void SetPenWidth(int width) override
    {
        endRun();
        const Qt::PenCapStyle cap = width > 1 ? Qt::RoundCap : Qt::FlatCap;
        scene_.steps.emplace_back(QPen(Qt::black, width, Qt::SolidLine, cap, Qt::RoundJoin));
    }
    int FontSize() const override { return QtCanvas::pointsForPixels(fontHeight_, dpiY_); }
    void SetFontSize(int points) override
    {
        fontHeight_ = QtCanvas::pixelsForPoints(points, dpiY_);
        applyFont();
    }

    Scene take()
    {
        endRun();
        return std::move(scene_);
    }

private:
    void applyFont()
    {
        endRun();
        font_.setPixelSize(std::max(1, fontHeight_));
        scene_.steps.emplace_back(font_);
    }

    void endRun()
    {
        if (!run_.isEmpty())
            scene_.steps.emplace_back(std::exchange(run_, {}));
    }

    QPaintDevice& device_;
    QFont font_;
    int dpiY_;
    int fontHeight_;
    QPoint position_;
    QVector<QLine> run_;
    Scene scene_;
};

void paintScene(QPainter& painter, const Scene& scene, const QColor& brush)
{
    painter.setBrush(brush);
    for (const Scene::Step& step : scene.steps) {
        if (const auto* lines = std::get_if<QVector<QLine>>(&step))
            painter.drawLines(*lines);
        else if (const auto* text = std::get_if<Scene::Text>(&step)) {
            painter.fillRect(text->cell, brush);
            painter.drawText(text->baseline, text->text);
        } else if (const auto* ellipse = std::get_if<QRect>(&step))
            painter.drawEllipse(*ellipse);
        else if (const auto* pen = std::get_if<QPen>(&step))
            painter.setPen(*pen);
        else
            painter.setFont(std::get<QFont>(step));
    }
}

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

// A benchmark and the floor it is compared with: the screen drawing and its
// floor, and the grid for an instant and the main grid on the same canvas
// (date_grid_bench.cpp).
struct Comparison {
    const char* benchmark;
    const char* floor;
};
const Comparison comparisons[] = {
    {"BM_Screen_QtCanvas", "BM_Screen_Floor"},
    {"BM_DateGrid_NullCanvas/screen", "BM_DateGrid_NullCanvas_Kresli/screen"},
    {"BM_DateGrid_NullCanvas/print600", "BM_DateGrid_NullCanvas_Kresli/print600"},
    {"BM_DateGrid_Screen", "BM_DateGrid_Screen_Kresli"},
    {"BM_DateGrid_Print600", "BM_DateGrid_Print600_Kresli"},
};

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double position = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

// The console's report, followed by the ratio of each compared benchmark to
// its floor in each repetition (the n-th repetition of one against the n-th
// of the other): its median, quartiles and range, of wall and of CPU time.
// Two benchmarks run one after the other on a shared machine see different
// loads; run with --benchmark_enable_random_interleaving=true and
// repetitions, the repetitions of all benchmarks are shuffled together, so
// that the load falls on both alike.
class ComparingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours on a terminal only, as the library's own console report does
    // by default.
    ComparingReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()][run.repetition_index] = {run.GetAdjustedRealTime(),
                                                                      run.GetAdjustedCPUTime()};
        }
    }

    void Finalize() override
    {
        for (const Comparison& c : comparisons)
            reportRatios(c);
        ConsoleReporter::Finalize();
    }

private:
    struct Times {
        double wall;
        double cpu;
    };

    void reportRatios(const Comparison& c)
    {
        const auto benchmark = times_.find(c.benchmark);
        const auto floor = times_.find(c.floor);
        if (benchmark == times_.end() || floor == times_.end())
            return;
        std::vector<double> wall, cpu;
        for (const auto& [repetition, times] : benchmark->second) {
            const auto floorTimes = floor->second.find(repetition);
            if (floorTimes == floor->second.end())
                continue;
            wall.push_back(times.wall / floorTimes->second.wall);
            cpu.push_back(times.cpu / floorTimes->second.cpu);
        }
        if (wall.empty())
            return;
        std::printf("\n%s / %s, %zu repetitions paired:\n", c.benchmark, c.floor, wall.size());
        printRatios("wall", wall);
        printRatios("CPU", cpu);
    }

    static void printRatios(const char* clock, const std::vector<double>& ratios)
    {
        std::printf("  %-4s median %.3f, quartiles %.3f - %.3f, range %.3f - %.3f\n", clock, quantile(ratios, 0.5),
                    quantile(ratios, 0.25), quantile(ratios, 0.75), quantile(ratios, 0), quantile(ratios, 1));
    }

    std::map<std::string, std::map<std::int64_t, Times>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no display is needed to draw on images
    // and PDFs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
