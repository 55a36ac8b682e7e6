// image-bench: how long findDisk takes on the largest pictures the window
// "Snímek Slunce" opens, beside the time it takes just to decode them: a
// 4096 x 4096 floating-point FITS image read by cfitsio into a float buffer,
// and a 6000 x 4000 colour JPEG decoded by QImageReader. The window has 1.5
// times the decoding for decoding and finding the disk together, so findDisk
// must take well under half of it. Also a scanned drawing of A4 at 300 dpi.
// At the end it gives findDisk's time as a share of the decoding,
// repetition by repetition.

#include "disk_finder.h"
#include "jpeg_compression.h"
#include "qt_bench_main.h"
#include "synthetic_sun.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fitsio.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A photo through a filter: a limb-darkened disk of radius 1990 filling
// most of the picture, with spots, noise and a little blur.
synthetic::Photo fitsPhoto()
{
    synthetic::Photo p;
    p.width = 4096;
    p.height = 4096;
    p.disk = {2050.4, 2040.1, 1990.6};
    p.centre = 31000.0;
    p.sky = 120.0;
    p.noise = 150.0;
    p.patches = {{2500.0, 1800.0, 40.0, 0.3}, {1400.0, 2600.0, 25.0, 0.4}};
    return p;
}

// A camera's photo of the projection screen, off-centre and cut by the
// picture's bottom edge.
synthetic::Photo cameraPhoto()
{
    synthetic::Photo p;
    p.width = 6000;
    p.height = 4000;
    p.disk = {3300.7, 2100.2, 1950.3};
    p.centre = 170.0;
    p.sky = 60.0;
    p.noise = 5.0;
    p.blur = 1.0;
    p.patches = {{3000.0, 1500.0, 50.0, 0.35}, {4500.0, 2600.0, 30.0, 0.4}};
    return p;
}

synthetic::Drawing scannedDrawing()
{
    synthetic::Drawing d;
    d.width = 2480;
    d.height = 3508;
    d.circle = {1240.2, 1500.7, 885.8};
    d.lineWidth = 4.7;
    d.noise = 4.0;
    d.wobbles = {{3, 1.0, 0.3}, {7, 0.6, 1.1}};
    d.gaps = {{30.0, 36.0}};
    d.strokes = synthetic::cross(d.circle, 1.05);
    d.spots = {{1500.0, 1300.0, 12.0}, {1000.0, 1800.0, 8.0}};
    return d;
}

const image::Raster& fitsPicture()
{
    static const image::Raster picture = synthetic::photo(fitsPhoto());
    return picture;
}

// The FITS file of that picture, BITPIX -32, written once into a folder of
// the benchmark's own.
const std::string& fitsFile()
{
    static QTemporaryDir folder;
    static const std::string path = [] {
        const std::string p = folder.filePath("sun.fits").toStdString();
        const image::Raster& r = fitsPicture();
        fitsfile* f = nullptr;
        int status = 0;
        long axes[2] = {r.width, r.height};
        fits_create_file(&f, p.c_str(), &status);
        fits_create_img(f, FLOAT_IMG, 2, axes, &status);
        fits_write_img(f, TFLOAT, 1, static_cast<LONGLONG>(r.samples.size()), const_cast<float*>(r.samples.data()),
                       &status);
        fits_close_file(f, &status);
        if (status != 0)
            throw std::runtime_error("cfitsio could not write the benchmark's picture");
        return p;
    }();
    return path;
}

// The camera's photo as a colour JPEG of quality 90: the disk's light
// yellowish, as a white-light filter or a screen shows it.
const QByteArray& jpegFile()
{
    static const QByteArray bytes = [] {
        const image::Raster grey = synthetic::photo(cameraPhoto());
        QImage colour(grey.width, grey.height, QImage::Format_RGB32);
        for (int y = 0; y < grey.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(colour.scanLine(y));
            for (int x = 0; x < grey.width; ++x) {
                const double v = grey.at(x, y);
                const auto channel = [](double c) { return static_cast<int>(std::clamp(std::lround(c), 0L, 255L)); };
                line[x] = qRgb(channel(v * 1.15), channel(v), channel(v * 0.7));
            }
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        colour.save(&buffer, "JPG", 90);
        return out;
    }();
    return bytes;
}

QImage decodeJpeg()
{
    QBuffer buffer(const_cast<QByteArray*>(&jpegFile()));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    return reader.read();
}

// The decoded JPEG's luminance, as the window's reader hands it to findDisk.
const image::Raster& jpegPicture()
{
    static const image::Raster picture = [] {
        const QImage decoded = decodeJpeg();
        image::Raster r{decoded.width(), decoded.height(),
                        std::vector<float>(static_cast<std::size_t>(decoded.width()) * decoded.height())};
        for (int y = 0; y < r.height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
            for (int x = 0; x < r.width; ++x)
                r.samples[static_cast<std::size_t>(y) * r.width + x] = static_cast<float>(qGray(line[x]));
        }
        return r;
    }();
    return picture;
}

const image::Raster& drawingPicture()
{
    static const image::Raster picture = synthetic::drawing(scannedDrawing());
    return picture;
}

void findIn(benchmark::State& state, const image::Raster& picture)
{
    for (auto _ : state) {
        auto found = image::findDisk(picture);
        benchmark::DoNotOptimize(found);
        if (!found) {
            state.SkipWithError("no disk found");
            return;
        }
    }
    state.counters["megapixels"] = picture.width * static_cast<double>(picture.height) / 1e6;
}

void BM_FindDisk_Fits(benchmark::State& state)
{
    findIn(state, fitsPicture());
}
BENCHMARK(BM_FindDisk_Fits)->Name("BM_FindDisk/fits4096")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFits(benchmark::State& state)
{
    const std::string& path = fitsFile();
    std::vector<float> pixels(static_cast<std::size_t>(4096) * 4096);
    for (auto _ : state) {
        fitsfile* f = nullptr;
        int status = 0, anyNull = 0;
        fits_open_file(&f, path.c_str(), READONLY, &status);
        fits_read_img(f, TFLOAT, 1, static_cast<LONGLONG>(pixels.size()), nullptr, pixels.data(), &anyNull, &status);
        fits_close_file(f, &status);
        benchmark::DoNotOptimize(pixels.data());
        if (status != 0) {
            state.SkipWithError("cfitsio could not read the picture");
            return;
        }
    }
}
BENCHMARK(BM_ReadFits)->Name("BM_ReadFits/4096")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindDisk_Jpeg(benchmark::State& state)
{
    findIn(state, jpegPicture());
}
BENCHMARK(BM_FindDisk_Jpeg)->Name("BM_FindDisk/jpeg6000x4000")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeJpeg(benchmark::State& state)
{
    for (auto _ : state) {
        QImage decoded = decodeJpeg();
        benchmark::DoNotOptimize(decoded);
        if (decoded.isNull()) {
            state.SkipWithError("Qt could not decode the picture");
            return;
        }
    }
}
BENCHMARK(BM_DecodeJpeg)->Name("BM_DecodeJpeg/6000x4000")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindDisk_Drawing(benchmark::State& state)
{
    findIn(state, drawingPicture());
}
BENCHMARK(BM_FindDisk_Drawing)->Name("BM_FindDisk/drawing300dpi")->Unit(benchmark::kMillisecond)->UseRealTime();

// findDisk beside the decoding of the same picture, by the names the
// library reports for benchmarks timed by the wall clock.
const Comparison comparisons[] = {
    {"BM_FindDisk/fits4096/real_time", "BM_ReadFits/4096/real_time"},
    {"BM_FindDisk/jpeg6000x4000/real_time", "BM_DecodeJpeg/6000x4000/real_time"},
};

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, comparisons); }
