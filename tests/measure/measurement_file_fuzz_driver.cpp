// Drives the measurement file's fuzz case with files made here, for a build
// without libFuzzer: whole files of random records, the same mutated byte by
// byte and field by field, every prefix of some of them, and JSON nested
// deeper than any file. Repeatable: the cases follow from the seed.
//
//   measurement-file-fuzz [CASES [SEED]]
// runs about CASES cases (and the prefixes) and prints how many of each kind
// ran and how many were read or refused; it exits non-zero (through abort or
// a sanitizer) at the first fault.

#include "measurement_file.h"
#include "measurement_file_fuzz.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Random = std::mt19937_64;

const std::string sha256(fuzzSha256);

struct Tally {
    long generated = 0;
    long mutated = 0;
    long truncated = 0;
    long nested = 0;
    long read = 0;
    long refused = 0;
};

Tally tally;

void run(const std::string& bytes, long& kind)
{
    ++kind;
    ++(fuzzMeasurementFile(bytes) ? tally.read : tally.refused);
}

int below(Random& random, int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); }

double coordinate(Random& random)
{
    switch (below(random, 4)) {
    case 0:
        return below(random, 4000) + below(random, 10) / 10.0;
    case 1:
        return std::uniform_real_distribution<double>(-measure::maxCoordinate, measure::maxCoordinate)(random);
    case 2:
        return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random), below(random, 40) - 30);
    default:
        return std::uniform_real_distribution<double>(0, 4096)(random);
    }
}

image::PicturePoint point(Random& random) { return {coordinate(random), coordinate(random)}; }

const char* const names[] = {"slunce.jpg", "Slunce 6. března, projekce.fits", "", "a\"b\\c\n\td",
                             "日本語の太陽.png", "\x7f\x01"};

// A record that the writer accepts, with every source, some limb points,
// gaps in the group numbers and empty groups.
measure::MeasurementRecord randomRecord(Random& random)
{
    measure::MeasurementRecord r;
    r.pictureName = names[below(random, std::size(names))];
    r.pictureSha256 = sha256;
    const double second = below(random, 2) ? below(random, 60) : std::uniform_real_distribution<double>(0, 60)(random);
    r.time = {1950 + below(random, 150), 1 + below(random, 12), 1 + below(random, 28), below(random, 24),
              below(random, 60), second};
    r.timeSource = static_cast<image::TimeSource>(below(random, 3));
    r.disk = {coordinate(random), coordinate(random), 1 + below(random, 3000) + below(random, 1000) / 1000.0};
    r.diskSource = static_cast<image::DiskSource>(below(random, 5));
    if (r.diskSource == image::DiskSource::LimbPoints)
        for (int i = 3 + below(random, 5); i > 0; --i)
            r.limbPoints.push_back(point(random));
    r.northDeg = std::uniform_real_distribution<double>(-360, 360)(random);
    r.mirrored = below(random, 2);
    int number = 0;
    for (int g = below(random, 6); g > 0; --g) {
        number += 1 + below(random, 3);
        measure::Group group{number, {}};
        for (int s = below(random, 5); s > 0; --s)
            group.spots.push_back(point(random));
        r.measurement.apply(measure::InsertGroup{group});
    }
    return r;
}

// A JSON value of any type, nested up to `depth`.
Json randomValue(Random& random, int depth)
{
    const double numbers[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e308, -1e308, 5e-324, 9999.0, 10000.0, 360.0, 360.0001,
                              1e6, 1.0000001e6};
    switch (below(random, depth > 0 ? 9 : 7)) {
    case 0:
        return nullptr;
    case 1:
        return below(random, 2) == 1;
    case 2:
        return numbers[below(random, std::size(numbers))];
    case 3: {
        const std::int64_t whole[] = {0, 1, -1, 2, 3, 9999, 10000, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
        return whole[below(random, std::size(whole))];
    }
    case 4:
        return std::numeric_limits<std::uint64_t>::max() - below(random, 2);
    case 5: {
        const char* texts[] = {"", "limb", "fits", "given", "exif", "fit-photo", "2016-12-31T23:59:60.5",
                               "2015-02-29T00:00:00", "tarmelova-sit-mereni", sha256.c_str(), "x"};
        return texts[below(random, std::size(texts))];
    }
    case 6:
        return std::string(static_cast<std::size_t>(below(random, 300)), 'a' + below(random, 26));
    case 7: {
        Json array = Json::array();
        for (int i = below(random, 4); i > 0; --i)
            array.push_back(randomValue(random, depth - 1));
        return array;
    }
    default: {
        Json object = Json::object();
        const char* keys[] = {"x", "y", "group", "number", "cx", "cy", "radius", "source", "utc", "name"};
        for (int i = below(random, 4); i > 0; --i)
            object[keys[below(random, std::size(keys))]] = randomValue(random, depth - 1);
        return object;
    }
    }
}

// A reference to a random value inside `json`: the file's own fields, down
// to the spots.
Json& randomNode(Random& random, Json& json)
{
    Json* node = &json;
    while ((node->is_object() || node->is_array()) && !node->empty() && below(random, 3) != 0) {
        auto it = node->begin();
        std::advance(it, below(random, static_cast<int>(node->size())));
        node = &*it;
    }
    return *node;
}

std::string mutateFields(Random& random, const std::string& file)
{
    Json json = Json::parse(file);
    for (int m = 1 + below(random, 3); m > 0; --m) {
        Json& node = randomNode(random, json);
        switch (below(random, 4)) {
        case 0:
            node = randomValue(random, 3);
            break;
        case 1: // remove a member or an element
            if (node.is_object() && !node.empty())
                node.erase(node.begin());
            else if (node.is_array() && !node.empty())
                node.erase(node.begin() + below(random, static_cast<int>(node.size())));
            break;
        case 2: // a member or element more
            if (node.is_object())
                node["extra"] = randomValue(random, 2);
            else if (node.is_array())
                node.push_back(node.empty() ? randomValue(random, 2) : node.front());
            break;
        default: // a number nudged to its neighbours
            if (node.is_number_float())
                node = std::nextafter(node.get<double>(), below(random, 2) ? HUGE_VAL : -HUGE_VAL);
            else if (node.is_number_integer() && !node.is_number_unsigned()) {
                const std::int64_t n = node.get<std::int64_t>();
                if (n > INT64_MIN && n < INT64_MAX)
                    node = n + (below(random, 2) ? 1 : -1);
            }
        }
    }
    return json.dump(below(random, 2) ? 2 : -1);
}

std::string mutateBytes(Random& random, std::string bytes, const std::vector<std::string>& others)
{
    const char special[] = {'"', '{', '}', '[', ']', ',', ':', '\\', '0', '9', '-', '+', 'e', 'E', '.', ' ', '\0',
                            '\x80', '\xC3', '\xFF', 'u', 'n', 't'};
    for (int m = 1 + below(random, 4); m > 0; --m) {
        const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
        switch (below(random, 6)) {
        case 0:
            if (!bytes.empty())
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(random, 8)));
            break;
        case 1:
            if (!bytes.empty())
                bytes[at] = special[below(random, std::size(special))];
            break;
        case 2:
            bytes.insert(at, 1, special[below(random, std::size(special))]);
            break;
        case 3:
            bytes.erase(at, 1 + random() % 16);
            break;
        case 4: // a stretch repeated
            bytes.insert(at, bytes.substr(at, 1 + random() % 64));
            break;
        default: { // a stretch of another file spliced in
            const std::string& other = others[random() % others.size()];
            const std::size_t from = random() % other.size();
            bytes.insert(at, other.substr(from, 1 + random() % 200));
        }
        }
    }
    return bytes;
}

// Arrays and objects nested deeper than any parser's stack would hold by
// recursion, alone and in a field of an otherwise whole file.
void runNested(const std::string& whole)
{
    for (const int depth : {1000, 100000}) {
        run(std::string(depth, '[') + std::string(depth, ']'), tally.nested);
        std::string objects;
        for (int i = 0; i < depth; ++i)
            objects += "{\"x\":";
        run(objects + "1" + std::string(depth, '}'), tally.nested);
        std::string inSpots = whole;
        const std::string spots = "\"spots\": [";
        const std::string nested = std::string(depth, '[') + std::string(depth, ']');
        inSpots.replace(inSpots.find(spots), spots.size(), spots + nested + ",");
        run(inSpots, tally.nested);
        run(std::string(depth, '['), tally.nested);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const long cases = argc > 1 ? std::atol(argv[1]) : 20000;
    Random random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20260306);

    std::vector<std::string> files;
    for (int i = 0; i < 200; ++i) {
        files.push_back(measure::measurementFileBytes(randomRecord(random)));
        run(files.back(), tally.generated);
    }
    for (const std::string& file : {files[0], files[1], files[2]})
        for (std::size_t n = 0; n < file.size(); ++n)
            run(file.substr(0, n), tally.truncated);
    runNested(files[0]);
    while (tally.generated + tally.mutated < cases) {
        const std::string& file = files[random() % files.size()];
        run(below(random, 2) ? mutateFields(random, file) : mutateBytes(random, file, files), tally.mutated);
    }
    std::printf("measurement file fuzz: %ld cases (%ld generated, %ld mutated, %ld truncated, %ld nested), "
                "%ld read, %ld refused\n",
                tally.generated + tally.mutated + tally.truncated + tally.nested, tally.generated, tally.mutated,
                tally.truncated, tally.nested, tally.read, tally.refused);
    return 0;
}
