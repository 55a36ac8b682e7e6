// Proposing the spots of a 24-megapixel photo of an active day, against
// opening the photo and finding its disk, as the window does before it can
// propose anything. Best run interleaved, e.g.
//   detect-bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=10
// The detection reports its peak memory: the rise of the process's peak
// resident set (VmHWM, reset through /proc/self/clear_refs just before)
// over the resident set before it, in MB and as a share of the photo's
// decoded size, for the first detection in the process (later ones reuse
// memory the first freed, which the resident set does not show); run the
// benchmark alone for it.

#include "bench_pictures.h"
#include "image/picture_file.h"
#include "image/sun_picture.h"
#include "qt_bench_main.h"
#include "spot_detector.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The process's resident set now and at its peak since the last reset, bytes.
double residentBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(key) + ':';
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) * 1024.0;
    return 0.0;
}

// What the window does before it shows a picture: read it, and find its
// disk.
void BM_OpenSpottedJpeg(benchmark::State& state)
{
    const QString path = bench::spottedJpegPicture();
    for (auto _ : state) {
        const OpenedPicture picture = openPicture(path);
        const auto disk = image::automaticDisk(picture.raster, frameOf(picture));
        benchmark::DoNotOptimize(disk);
    }
}
BENCHMARK(BM_OpenSpottedJpeg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The detection on the opened photo, with the disk it found.
void BM_DetectSpotted(benchmark::State& state)
{
    const OpenedPicture picture = openPicture(bench::spottedJpegPicture());
    const auto disk = image::automaticDisk(picture.raster, frameOf(picture));
    if (!disk) {
        state.SkipWithError("no disk found");
        return;
    }
    const bench::SpottedView v = bench::spottedView();
    const measure::SunInPicture sun{{disk->disk, v.b0Deg, v.pDeg, v.northDeg, v.mirrored, 215.0}, 100.0, 2160.7};
    static double firstPeak = -1.0;
    if (firstPeak < 0.0) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = residentBytes("VmRSS");
        benchmark::DoNotOptimize(detect::detectSpots(picture.raster, sun).spots.data());
        firstPeak = residentBytes("VmHWM") - before;
    }
    std::size_t spots = 0;
    for (auto _ : state) {
        const detect::Detection found = detect::detectSpots(picture.raster, sun);
        spots = found.spots.size();
        benchmark::DoNotOptimize(found.spots.data());
    }
    state.counters["spots"] = static_cast<double>(spots);
    state.counters["peak_MB"] = firstPeak / 1e6;
    state.counters["peak_share"] = firstPeak / bench::jpegDecodedBytes;
}
BENCHMARK(BM_DetectSpotted)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

const Comparison comparisons[] = {
    {"BM_DetectSpotted/process_time/real_time", "BM_OpenSpottedJpeg/process_time/real_time"},
};

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, comparisons); }
