// Opening and saving a measurement of many spots: the measurement file read
// and written by the core, and the window "Snímek Slunce" opening a picture
// whose stored measurement holds them, saving after one edit, and closing.
// Each is run with 20,000 and 200,000 spots; linear growth shows as the same
// time per spot at both sizes (the counter "us_per_spot"). Best run
// interleaved, e.g.
//   measurement-bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5

#include "image/sun_picture_window.h"
#include "measure/measurement_storage.h"
#include "measure/spot_measuring.h"
#include "measurement_file.h"
#include "qt_bench_main.h"
#include "sun_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

const image::Disk disk{400.0, 300.0, 250.0};
// Spots per group: the groups grow in number with the spots, as on a
// busy day measured on many pictures would not, so that a step that grows
// with either shows.
constexpr int spotsPerGroup = 25;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString picturePath()
{
    const QString path = folder().filePath(QStringLiteral("slunce.jpg"));
    if (!QFile::exists(path))
        sun_pictures::writeJpeg(path, sun_pictures::photo({800, 600}, disk), "2015:03:06 10:30:00", "+01:00");
    return path;
}

measure::MeasurementRecord recordOf(int spots, const std::string& sha256)
{
    measure::MeasurementRecord r;
    r.pictureName = "slunce.jpg";
    r.pictureSha256 = sha256;
    r.time = {2015, 3, 6, 9, 30, 0.0};
    r.timeSource = image::TimeSource::Exif;
    r.disk = disk;
    r.diskSource = image::DiskSource::FitPhoto;
    const int groups = (spots + spotsPerGroup - 1) / spotsPerGroup;
    for (int g = 0; g < groups; ++g) {
        measure::Group group{g + 1, {}};
        for (int s = 0; s < spotsPerGroup && g * spotsPerGroup + s < spots; ++s) {
            // Spread over the inner disk, each a little off the last.
            const double angle = 0.001 * (g * spotsPerGroup + s);
            const double radius = 0.8 * disk.radius * std::fmod(0.37 * (g * spotsPerGroup + s), 1.0);
            // Hundredths of a pixel, as short in the file as clicked points
            // at a usual zoom (the 200,000 spots took 10.8 MB).
            group.spots.push_back({std::round(100.0 * (disk.cx + radius * std::cos(angle))) / 100.0,
                                   std::round(100.0 * (disk.cy + radius * std::sin(angle))) / 100.0});
        }
        r.measurement.apply(measure::InsertGroup{std::move(group)});
    }
    return r;
}

void perSpot(benchmark::State& state)
{
    state.counters["us_per_spot"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                        benchmark::Counter::kIs1000);
}

void BM_MeasurementFile_Read(benchmark::State& state)
{
    const std::string sha(64, 'a');
    const std::string bytes = measure::measurementFileBytes(recordOf(static_cast<int>(state.range(0)), sha));
    for (auto _ : state) {
        const measure::MeasurementRecord r = measure::readMeasurementFile(bytes, sha);
        benchmark::DoNotOptimize(r.measurement.groups().data());
    }
    perSpot(state);
}

void BM_MeasurementFile_Write(benchmark::State& state)
{
    const measure::MeasurementRecord r = recordOf(static_cast<int>(state.range(0)), std::string(64, 'a'));
    for (auto _ : state) {
        const std::string bytes = measure::measurementFileBytes(r);
        benchmark::DoNotOptimize(bytes.data());
    }
    perSpot(state);
}

// The picture's stored measurement with `spots` spots, in a data folder of
// the benchmark's own.
void storeSpots(int spots)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder().filePath(QStringLiteral("data"))));
    const QString sha = sun_pictures::fileSha256(picturePath());
    QDir().mkpath(measurementFolder());
    QFile file(measurementPathFor(sha));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QByteArray::fromStdString(measure::measurementFileBytes(recordOf(spots, sha.toStdString()))));
}

struct Measuring {
    std::unique_ptr<SunPictureWindow> window;
    SpotMeasuring* measuring = nullptr;
};

Measuring openMeasuring()
{
    Measuring m;
    m.window = std::make_unique<SunPictureWindow>(openPicture(picturePath()), nullptr);
    m.measuring = new SpotMeasuring(m.window.get());
    m.window->show();
    QCoreApplication::processEvents();
    return m;
}

void BM_MeasuringWindow_Open(benchmark::State& state)
{
    storeSpots(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Measuring m = openMeasuring();
        if (m.measuring->measurement().groups().empty())
            state.SkipWithError("the stored measurement was not read");
        state.PauseTiming();
        m.window.reset();
        state.ResumeTiming();
    }
    perSpot(state);
}

void BM_MeasuringWindow_Close(benchmark::State& state)
{
    storeSpots(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Measuring m = openMeasuring();
        state.ResumeTiming();
        m.window.reset();
        QCoreApplication::processEvents();
    }
    perSpot(state);
}

// One spot added and saved, then the addition undone and saved again.
void BM_MeasuringWindow_SaveAfterEdit(benchmark::State& state)
{
    storeSpots(static_cast<int>(state.range(0)));
    Measuring m = openMeasuring();
    m.measuring->setMode(SpotMeasuring::Mode::group);
    for (auto _ : state) {
        m.measuring->placeAt({disk.cx, disk.cy});
        m.measuring->undo();
    }
    perSpot(state);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_MeasurementFile_Read)->Apply(sizes);
BENCHMARK(BM_MeasurementFile_Write)->Apply(sizes);
BENCHMARK(BM_MeasuringWindow_Open)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_MeasuringWindow_Close)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_MeasuringWindow_SaveAfterEdit)->Apply(sizes)->Iterations(2);

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
