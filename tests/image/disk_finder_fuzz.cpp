// Fuzzing findDisk and fitCircle with rasters and points made from the
// fuzzer's bytes: raw floats, extreme values, noisy disks and drawn circles
// sprinkled with blank, infinite and huge samples, and any sizes down to
// 1 x 1. Whatever they get, they must come back with nothing or with a
// finite circle.
//
// Built with clang's libFuzzer (-fsanitize=fuzzer), this is its entry
// point; built otherwise, disk_finder_fuzz_main.cpp runs it on inputs of its
// own making.

#include "circle_fit.h"
#include "disk_finder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// The bytes of one input, read front to back; zeros once they run out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    float raw()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool empty() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const float specials[] = {
    0.0f, 1.0f, -1.0f, 255.0f, 65535.0f, 0.5f, 1e30f, -1e30f, 1e-30f,
    FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
};

float special(std::uint8_t b)
{
    return specials[b % std::size(specials)];
}

// A small generator for noise, seeded from the input.
struct Lcg {
    std::uint32_t state;
    float next() // -1 to 1
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

image::Raster rasterFrom(Bytes& in)
{
    // Sizes up to 1024 a side, so that the reduced copy has blocks of more
    // than one sample, but at most 2^18 samples, so that the fuzzer runs
    // many of them.
    int width = 1 + in.word() % 1024, height = 1 + in.word() % 1024;
    while (static_cast<long>(width) * height > (1 << 18))
        height = std::max(1, height / 2);
    image::Raster r{width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
    const std::uint8_t mode = in.byte() % 4;
    switch (mode) {
    case 0: { // the bytes as floats, repeated
        std::vector<float> values;
        while (!in.empty() && values.size() < 4096)
            values.push_back(in.raw());
        if (values.empty())
            values.push_back(0.0f);
        for (std::size_t i = 0; i < r.samples.size(); ++i)
            r.samples[i] = values[i % values.size()];
        break;
    }
    case 1: { // extreme values, each byte a run of samples
        std::size_t i = 0;
        while (i < r.samples.size()) {
            const float v = special(in.byte());
            const std::size_t run = 1 + in.byte() * 37u;
            for (std::size_t k = 0; k < run && i < r.samples.size(); ++k)
                r.samples[i++] = v;
            if (in.empty())
                break;
        }
        break;
    }
    default: { // a disk (2) or a drawn circle (3), with noise and specials
        const double cx = in.word() % 1200 - 100.0, cy = in.word() % 1200 - 100.0;
        const double radius = in.word() % 700 + in.byte() / 256.0;
        const float inside = special(in.byte()) + in.byte(), outside = special(in.byte());
        const float noise = static_cast<float>(in.byte()) * (in.byte() % 2 ? 1.0f : 1e-3f);
        const double line = 1.0 + in.byte() % 12;
        Lcg lcg{in.word()};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                const bool on = mode == 2 ? d < radius : std::fabs(d - radius) < 0.5 * line;
                r.samples[static_cast<std::size_t>(y) * width + x] = (on ? inside : outside) + noise * lcg.next();
            }
        }
        while (!in.empty()) {
            const std::size_t at = (static_cast<std::size_t>(in.word()) << 8 | in.byte()) % r.samples.size();
            r.samples[at] = special(in.byte());
        }
        break;
    }
    }
    // Now and then a raster that holds fewer samples than its size says.
    if (in.byte() == 0xa5)
        r.samples.resize(r.samples.size() / 2);
    return r;
}

void fuzzFindDisk(Bytes& in)
{
    const image::Raster picture = rasterFrom(in);
    const auto found = image::findDisk(picture);
    if (!found)
        return;
    check(std::isfinite(found->disk.cx) && std::isfinite(found->disk.cy) && std::isfinite(found->disk.radius));
    check(found->disk.radius >= 8.0 && found->rmsPx >= 0.0 && std::isfinite(found->rmsPx));
    check(found->limbPoints >= 12);
}

void fuzzFitCircle(Bytes& in)
{
    std::vector<image::PicturePoint> points;
    while (!in.empty() && points.size() < 2000) {
        const std::uint8_t kind = in.byte();
        const double x = kind % 3 == 0 ? in.raw() : in.word() / 16.0;
        const double y = kind % 5 == 0 ? in.raw() : in.word() / 16.0;
        points.push_back({x, y});
    }
    const auto fit = image::fitCircle(points);
    if (!fit)
        return;
    check(points.size() >= 3);
    check(std::isfinite(fit->disk.cx) && std::isfinite(fit->disk.cy) && fit->disk.radius > 0.0);
    check(std::isfinite(fit->rmsPx) && fit->rmsPx >= 0.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    if (in.byte() % 8 == 0)
        fuzzFitCircle(in);
    else
        fuzzFindDisk(in);
    return 0;
}
