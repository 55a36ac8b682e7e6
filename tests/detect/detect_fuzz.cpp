// detect-fuzz: the spot detector fed with pictures and disks made here to
// find crashes, hangs, runaway allocations and undefined behaviour (it is
// built with the address and undefined-behaviour sanitizers): flat discs,
// black and saturated pictures, a disk with 10,000 spots, rasters of random
// values (NaN, infinities, negative and huge ones among them) with random
// disks, and made photos with the disk put wrong. Repeatable: the cases
// follow from the seed.
//
// usage: detect-fuzz [--cases N] [--seed S] [--deadline SECONDS]
// prints the number of cases of each kind, how many spots they proposed, the
// slowest case's processor time and the length of the lines written of the
// proposals; exits non-zero when a case took more processor time than the
// deadline (when one is given), and at the first fault (a sanitizer's
// report ends it).

#include "detection_lines.h"
#include "spot_detector.h"

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Random = std::mt19937_64;

double uniform(Random& random, double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); }
int whole(Random& random, int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

// A limb-darkened disk (or a flat one) on a dark sky.
image::Raster diskPicture(int width, int height, const image::Disk& disk, double centre, double sky, double darkening)
{
    image::Raster r{width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double rho2 = (std::pow(x - disk.cx, 2) + std::pow(y - disk.cy, 2)) / (disk.radius * disk.radius);
            r.samples[static_cast<std::size_t>(y) * width + x] = static_cast<float>(
                rho2 < 1.0 ? centre * (1.0 - darkening * (1.0 - std::sqrt(1.0 - rho2))) : sky);
        }
    return r;
}

void addNoise(image::Raster& r, Random& random, double sigma)
{
    std::normal_distribution<double> noise(0.0, sigma);
    for (float& v : r.samples)
        v = static_cast<float>(v + noise(random));
}

// Dark round spots of 1 to 6 pixels' radius, as many as asked, anywhere.
void addSpots(image::Raster& r, Random& random, int count)
{
    for (int k = 0; k < count; ++k) {
        const double cx = uniform(random, 0, r.width), cy = uniform(random, 0, r.height);
        const double radius = uniform(random, 1.0, 6.0), factor = uniform(random, 0.1, 0.8);
        for (int y = std::max(0, int(cy - radius)); y <= std::min(r.height - 1, int(cy + radius)); ++y)
            for (int x = std::max(0, int(cx - radius)); x <= std::min(r.width - 1, int(cx + radius)); ++x)
                if (std::hypot(x - cx, y - cy) <= radius)
                    r.samples[static_cast<std::size_t>(y) * r.width + x] *= static_cast<float>(factor);
    }
}

float strangeValue(Random& random)
{
    switch (whole(random, 0, 7)) {
    case 0:
        return std::numeric_limits<float>::quiet_NaN();
    case 1:
        return std::numeric_limits<float>::infinity();
    case 2:
        return -std::numeric_limits<float>::infinity();
    case 3:
        return std::numeric_limits<float>::max();
    case 4:
        return -static_cast<float>(uniform(random, 0, 1e6));
    case 5:
        return std::numeric_limits<float>::denorm_min();
    default:
        return static_cast<float>(uniform(random, 0, 65535));
    }
}

image::Disk strangeDisk(Random& random, int width, int height)
{
    switch (whole(random, 0, 5)) {
    case 0:
        return {uniform(random, -1e6, 1e6), uniform(random, -1e6, 1e6), uniform(random, 0, 1e7)};
    case 1:
        return {std::numeric_limits<double>::quiet_NaN(), 10.0, 50.0};
    case 2:
        return {width / 2.0, height / 2.0, std::numeric_limits<double>::infinity()};
    case 3:
        return {width / 2.0, height / 2.0, uniform(random, -10, 12)};
    case 4:
        return {uniform(random, -width, 2.0 * width), uniform(random, -height, 2.0 * height),
                uniform(random, 5, 2.0 * std::max(width, height))};
    default:
        return {width / 2.0, height / 2.0, std::min(width, height) * uniform(random, 0.2, 0.6)};
    }
}

struct Kind {
    const char* name;
    long cases = 0;
    long spots = 0;
};

} // namespace

int main(int argc, char** argv)
{
    long cases = 200;
    std::uint64_t seed = 1;
    double deadline = 0.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--cases")
            cases = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--deadline")
            deadline = std::strtod(argv[i + 1], nullptr);
    }
    Random random(seed);
    Kind kinds[] = {{"flat disc"}, {"black"}, {"saturated"}, {"10,000 spots"}, {"random raster and disk"},
                    {"photo with the disk put wrong"}, {"tiny picture"}};
    double slowest = 0.0;
    int late = 0;
    std::size_t written = 0;
    for (long c = 0; c < cases; ++c) {
        const int k = static_cast<int>(c % static_cast<long>(std::size(kinds)));
        const int width = whole(random, 64, 900), height = whole(random, 64, 900);
        const image::Disk fitting{width / 2.0 + uniform(random, -10, 10), height / 2.0 + uniform(random, -10, 10),
                                  std::min(width, height) * uniform(random, 0.3, 0.49)};
        image::Raster picture;
        image::Disk disk = fitting;
        switch (k) {
        case 0:
            picture = diskPicture(width, height, fitting, uniform(random, 1, 60000), 0.0, 0.0);
            if (random() % 2)
                addNoise(picture, random, uniform(random, 0, 5));
            break;
        case 1:
            picture = {width, height, std::vector<float>(static_cast<std::size_t>(width) * height, 0.0f)};
            break;
        case 2:
            picture = diskPicture(width, height, fitting, 255.0, random() % 2 ? 255.0 : 0.0, 0.0);
            break;
        case 3: {
            const int side = 2000;
            const image::Disk big{1000.3, 999.6, 980.0};
            picture = diskPicture(side, side, big, 200.0, 5.0, 0.6);
            addSpots(picture, random, 10000);
            addNoise(picture, random, 2.0);
            disk = big;
            break;
        }
        case 4:
            picture = {width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
            for (float& v : picture.samples)
                v = random() % 8 == 0 ? strangeValue(random) : static_cast<float>(uniform(random, 0, 255));
            disk = strangeDisk(random, width, height);
            break;
        case 5:
            picture = diskPicture(width, height, fitting, 200.0, 8.0, 0.6);
            addSpots(picture, random, whole(random, 0, 50));
            addNoise(picture, random, 3.0);
            disk = strangeDisk(random, width, height);
            break;
        default: {
            const int w = whole(random, 1, 24), h = whole(random, 1, 24);
            picture = {w, h, std::vector<float>(static_cast<std::size_t>(w) * h)};
            for (float& v : picture.samples)
                v = strangeValue(random);
            disk = {uniform(random, -5, 30), uniform(random, -5, 30), uniform(random, 0, 40)};
            break;
        }
        }
        image::PictureView view;
        view.disk = disk;
        view.b0Deg = uniform(random, -7.25, 7.25);
        view.pDeg = uniform(random, -26, 26);
        view.northDeg = uniform(random, 0, 360);
        view.mirrored = random() % 2;
        // Processor time, which the machine's other load does not stretch.
        const std::clock_t start = std::clock();
        const detect::Detection found =
            detect::detectSpots(image::PictureBrightness::viewOf(picture), {view, uniform(random, 0, 360), 2100.5});
        // The lines and the measurement too, as sun-measure makes them.
        std::size_t characters = 0;
        for (const detect::DetectedSpot& s : found.spots)
            characters += detect::spotLine(s).size();
        for (const detect::DetectedGroup& g : found.groups)
            characters += detect::groupLine(g).size();
        characters += detect::proposedMeasurement(found).groups().size();
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        slowest = std::max(slowest, seconds);
        if (deadline > 0.0 && seconds > deadline) {
            std::fprintf(stderr, "detect-fuzz: case %ld (%s) took %.1f s\n", c, kinds[k].name, seconds);
            ++late;
        }
        ++kinds[k].cases;
        kinds[k].spots += static_cast<long>(found.spots.size());
        written += characters;
    }
    long total = 0;
    for (const Kind& kind : kinds) {
        std::printf("%-30s %5ld cases, %7ld spots proposed\n", kind.name, kind.cases, kind.spots);
        total += kind.cases;
    }
    std::printf("detect fuzz: %ld cases, the slowest %.2f s of processor time, %zu characters of lines\n", total,
                slowest, written);
    return late == 0 ? 0 : 1;
}
