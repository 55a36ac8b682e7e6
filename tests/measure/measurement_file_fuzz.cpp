// One case of fuzzing the measurement file's reader: any bytes either read
// as a record or are refused with MeasurementFileError; anything else (a
// crash, another exception, a sanitizer's report) is a fault. A record that
// was read must be written and read back as the same record, bit for bit,
// and the same bytes.
//
// The entry point is libFuzzer's. The tests drive it with generated,
// mutated and truncated files (measurement_file_fuzz_driver.cpp, under g++'s
// AddressSanitizer and UndefinedBehaviorSanitizer). Where clang and
// libFuzzer are installed it runs on its own: from the top of the source
// tree, build it with this one command (split over four lines here)
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow
//     -fno-sanitize-recover=all -Imeasure -Iimage -Iephemeris
//     tests/measure/measurement_file_fuzz.cpp measure/measurement.cpp measure/measurement_file.cpp
//     measure/instant_text.cpp ephemeris/terrestrial_time.cpp -lerfa -o measurement-file-libfuzzer
// and run it with
//   ./measurement-file-libfuzzer -max_total_time=600 CORPUS_FOLDER

#include "measurement_file_fuzz.h"

#include "measurement_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool samePoints(const std::vector<image::PicturePoint>& a, const std::vector<image::PicturePoint>& b)
{
    const auto samePoint = [](const image::PicturePoint& p, const image::PicturePoint& q) {
        return sameBits(p.x, q.x) && sameBits(p.y, q.y);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), samePoint);
}

bool sameSpots(const std::vector<measure::Spot>& a, const std::vector<measure::Spot>& b)
{
    const auto sameSpot = [](const measure::Spot& p, const measure::Spot& q) {
        return sameBits(p.x, q.x) && sameBits(p.y, q.y) && p.areaMsh.has_value() == q.areaMsh.has_value() &&
               (!p.areaMsh || sameBits(*p.areaMsh, *q.areaMsh));
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameSpot);
}

bool sameRecord(const measure::MeasurementRecord& a, const measure::MeasurementRecord& b)
{
    const auto& g = a.measurement.groups();
    const auto& h = b.measurement.groups();
    return a.pictureName == b.pictureName && a.pictureSha256 == b.pictureSha256 && a.time.year == b.time.year &&
           a.time.month == b.time.month && a.time.day == b.time.day && a.time.hour == b.time.hour &&
           a.time.minute == b.time.minute && sameBits(a.time.second, b.time.second) && a.timeSource == b.timeSource &&
           sameBits(a.disk.cx, b.disk.cx) && sameBits(a.disk.cy, b.disk.cy) && sameBits(a.disk.radius, b.disk.radius) &&
           a.diskSource == b.diskSource && samePoints(a.limbPoints, b.limbPoints) && sameBits(a.northDeg, b.northDeg) &&
           a.mirrored == b.mirrored &&
           std::equal(g.begin(), g.end(), h.begin(), h.end(), [](const measure::Group& x, const measure::Group& y) {
               return x.number == y.number && x.zurichClass == y.zurichClass && sameSpots(x.spots, y.spots);
           });
}

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "measurement file fuzz: %s\n", what);
    std::abort();
}

} // namespace

bool fuzzMeasurementFile(std::string_view bytes)
{
    measure::MeasurementRecord record;
    try {
        record = measure::readMeasurementFile(bytes, fuzzSha256);
    } catch (const measure::MeasurementFileError& e) {
        if (std::string_view(e.what()).empty())
            fault("a refusal without a message");
        return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "measurement file fuzz: %s\n", e.what());
        fault("an exception other than MeasurementFileError");
    }
    try {
        const std::string written = measure::measurementFileBytes(record);
        const measure::MeasurementRecord back = measure::readMeasurementFile(written, fuzzSha256);
        if (!sameRecord(back, record) || measure::measurementFileBytes(back) != written)
            fault("a record read does not read back as written");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "measurement file fuzz: %s\n", e.what());
        fault("a record read cannot be written and read back");
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzMeasurementFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
