// picture-fuzz: feeds the readers of untrusted picture files with files made
// here and damaged at random, to find crashes, hangs, runaway allocations
// and undefined behaviour (run it in a build with -fsanitize=address,undefined):
// FITS files (plain, scaled, tile-compressed, in an extension) through the
// header check in this process and through the FITS helper, whose answers
// this process reads; the helper's header records, damaged; and JPEG and
// TIFF files with EXIF times through exifTime and the JPEG decoder. Each
// case is cut short, has bytes flipped, or has a header card or EXIF value
// overwritten. Deterministic for a seed.
//
// cfitsio's faults on damaged compressed data end or stall the helper (the
// sanitizer's reports of them in the helper's build are expected: that
// process is there to take them); what matters here is that this process
// gets a message every time.
//
// usage: picture-fuzz [--cases N] [--seed S] [--deadline-ms MS]
// prints the number of cases of each kind and how many were read as a
// picture or a time; exits non-zero only when a reader throws something
// other than its documented error (a crash ends it anyway).

#include "exif_time.h"
#include "fits_decoding.h"
#include "fits_files.h"
#include "fits_header_check.h"
#include "fits_message.h"
#include "jpeg_decoding.h"
#include "picture_error.h"
#include "sun_pictures.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

Bytes readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The FITS files the damage starts from.
std::vector<Bytes> fitsSeeds(const std::string& folder)
{
    const auto disk = [](long x, long y) { return std::hypot(x - 20.0, y - 18.0) < 14.0 ? 200.0 + x : 12.0; };
    const std::vector<std::pair<std::string, fits_files::FitsContents>> contents = {
        {"int16.fits", fits_files::image(16, 40, 36).withKeys({{"DATE-OBS", std::string("2015-03-06T09:30:00")},
                                                               {"CTYPE1", std::string("HPLN-TAN")},
                                                               {"CTYPE2", std::string("HPLT-TAN")},
                                                               {"CDELT1", 50.0},
                                                               {"CDELT2", 50.0},
                                                               {"CRPIX1", 20.5},
                                                               {"CRPIX2", 18.5},
                                                               {"RSUN_OBS", 700.0}})},
        {"float.fits", fits_files::image(-32, 40, 36)},
        {"double.fits", fits_files::image(-64, 24, 20)},
        {"scaled.fits", fits_files::image(16, 40, 36).scaled(100.0, 0.5).withBlank(-32768)},
        {"rice.fits", fits_files::image(16, 40, 36).tileCompressed()},
        {"rice32.fits", fits_files::image(32, 40, 36).tileCompressed().withBlank(-1)},
        {"gzip-float.fits", fits_files::image(-32, 40, 36).tileCompressed()},
        {"extension.fits", fits_files::image(8, 40, 36).afterEmptyPrimary()},
    };
    std::vector<Bytes> seeds;
    for (const auto& [name, made] : contents) {
        const std::string path = folder + "/" + name;
        fits_files::write(path, made, disk);
        seeds.push_back(readAll(path));
    }
    return seeds;
}

// Photo files with EXIF times, the damage's starting points.
std::vector<Bytes> exifSeeds(const QString& folder)
{
    const QImage photo = sun_pictures::photo({64, 48}, {32, 24, 18});
    std::vector<Bytes> seeds;
    const struct {
        const char* name;
        const char* format;
        const char* time;
        const char* offset;
    } files[] = {
        {"offset.jpg", "JPEG", "2015:03:06 10:30:00", "+01:00"},
        {"local.jpg", "JPEG", "2015:07:06 10:30:00", ""},
        {"photo.tif", "TIFF", "2015:03:06 10:30:00", "-05:30"},
        {"progressive.jpg", "progressive", "2015:03:06 10:30:00", "+01:00"},
    };
    for (const auto& f : files) {
        const QString path = folder + u'/' + QString::fromLatin1(f.name);
        if (std::strcmp(f.format, "JPEG") == 0) {
            sun_pictures::writeJpeg(path, photo, f.time, f.offset);
        } else if (std::strcmp(f.format, "progressive") == 0) {
            sun_pictures::writeJpeg(path, QImage(photo).convertToFormat(QImage::Format_RGB32), f.time, f.offset, 80,
                                    true);
        } else {
            sun_pictures::writeTiff(path, photo, f.time, f.offset);
        }
        seeds.push_back(readAll(QFile::encodeName(path).toStdString()));
    }
    return seeds;
}

// Values that break headers: zero, negative, huge, non-numbers.
const char* const hostileValues[] = {"0", "-1", "1", "7", "99999999999", "2147483647", "-2147483648",
                                     "-9223372036854775808", "9223372036854775807", "1E300",
                                     "'RICE_1  '", "'GZIP_2  '", "'HCOMPRESS_1'", "'PLIO_1  '", "T", "F", "'",
                                     "''", "NaN", "3", "-32", "-64", "64", "8"};

// A FITS file damaged one way: cut, bytes flipped, or a card's value
// replaced.
Bytes damagedFits(const Bytes& seed, std::mt19937& random)
{
    Bytes b = seed;
    switch (random() % 3) {
    case 0:
        b.resize(random() % (b.size() + 1));
        break;
    case 1:
        for (unsigned n = 1 + random() % 8; n > 0; --n)
            b[random() % b.size()] = static_cast<char>(random());
        break;
    default: {
        // A card of the first header blocks, value field (columns 11-30).
        const std::size_t cards = std::min<std::size_t>(b.size() / 80, 72);
        const std::size_t card = random() % cards;
        std::string value = hostileValues[random() % std::size(hostileValues)];
        value.resize(20, ' ');
        b.replace(card * 80 + 10, 20, value);
        break;
    }
    }
    return b;
}

Bytes damagedPhoto(const Bytes& seed, std::mt19937& random)
{
    Bytes b = seed;
    switch (random() % 3) {
    case 0:
        b.resize(random() % (b.size() + 1));
        break;
    case 1:
        // Flips in the first kilobytes, where the EXIF data lie.
        for (unsigned n = 1 + random() % 8; n > 0; --n)
            b[random() % std::min<std::size_t>(b.size(), 2048)] = static_cast<char>(random());
        break;
    default:
        // A run of one byte value over a stretch, as damaged IFD counts
        // and offsets look.
        {
            const std::size_t at = random() % std::min<std::size_t>(b.size(), 2048);
            const std::size_t length = std::min<std::size_t>(1 + random() % 8, b.size() - at);
            b.replace(at, length, length, static_cast<char>(random() % 2 ? 0xFF : 0x00));
        }
        break;
    }
    return b;
}

// A header record's payload damaged: bytes flipped, cut, or grown.
std::string damagedPayload(const std::string& seed, std::mt19937& random)
{
    std::string b = seed;
    switch (random() % 3) {
    case 0:
        b.resize(random() % (b.size() + 1));
        break;
    case 1:
        for (unsigned n = 1 + random() % 4; n > 0; --n)
            b[random() % b.size()] = static_cast<char>(random());
        break;
    default:
        b.insert(random() % (b.size() + 1), 1 + random() % 16, static_cast<char>(random()));
        break;
    }
    return b;
}

// What the helper made of a case: read, refused by the reading, ended by
// the damage (a crash), or stopped at its deadline.
enum class HelperAnswer { Read, Refused, Crashed, Stalled };

HelperAnswer throughTheHelper(const std::string& path, const fits_helper::HelperRun& run)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    try {
        const image::FitsImage image = fits_helper::decodeFits(file, nullptr, run);
        close(file);
        // Touch every sample, so that a short buffer shows.
        double sum = 0.0;
        for (const float s : image.raster.samples)
            sum += std::isnan(s) ? 0.0 : s;
        if (std::isnan(sum))
            std::cerr << "";
        return HelperAnswer::Read;
    } catch (const image::PictureError& e) {
        close(file);
        const std::string reason = e.what();
        if (reason.find("ukončila") != std::string::npos)
            return HelperAnswer::Crashed;
        if (reason.find("neskončilo") != std::string::npos)
            return HelperAnswer::Stalled;
        return HelperAnswer::Refused;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long cases = 1000;
    unsigned seed = 1;
    // The pictures are small: a second is ample for the helper, and a case
    // that stalls it costs no more.
    fits_helper::HelperRun run;
    run.firstAnswer = std::chrono::seconds(1);
    run.perMegapixel = std::chrono::seconds(1);
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cases") == 0)
            cases = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (std::strcmp(argv[i], "--deadline-ms") == 0)
            run.firstAnswer = std::chrono::milliseconds(std::atol(argv[i + 1]));
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::cerr << "picture-fuzz: no temporary folder\n";
        return 1;
    }
    const std::string dir = QFile::encodeName(folder.path()).toStdString();
    const std::vector<Bytes> fits = fitsSeeds(dir);
    const std::vector<Bytes> photos = exifSeeds(folder.path());
    std::mt19937 random(seed);
    const std::string path = dir + "/case.fits";

    image::FitsHeader sampleHeader;
    sampleHeader.naxis1 = 40;
    sampleHeader.naxis2 = 36;
    sampleHeader.dateObs = "2015-03-06T09:30:00";
    sampleHeader.ctype1 = "HPLN-TAN";
    sampleHeader.crpix1 = 20.5;
    sampleHeader.crlnObs = 176.25;
    const std::string headerPayload = fits_helper::headerRecord(sampleHeader).substr(fits_helper::recordHeadBytes);

    long headersChecked = 0, answersRead = 0, timesRead = 0, jpegsDecoded = 0;
    long helper[4] = {};
    std::unique_ptr<unsigned char[]> pixels;
    for (long k = 0; k < cases; ++k) {
        const Bytes damaged = damagedFits(fits[static_cast<std::size_t>(k) % fits.size()], random);
        try {
            image::checkCompressedHeaders(reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size());
            ++headersChecked;
        } catch (const image::PictureError&) {
        }
        writeAll(path, damaged);
        ++helper[static_cast<int>(throughTheHelper(path, run))];
        if (fits_helper::readHeaderPayload(damagedPayload(headerPayload, random)))
            ++answersRead;

        const Bytes photo = damagedPhoto(photos[static_cast<std::size_t>(k) % photos.size()], random);
        const auto* data = reinterpret_cast<const unsigned char*>(photo.data());
        if (image::exifTime(data, photo.size()))
            ++timesRead;
        try {
            image::decodeJpeg(data, photo.size(), [&](int width, int height, image::JpegPixels layout) {
                // Left as allocated, as an image's memory is: a damaged
                // header may declare the largest picture, whose rows are
                // never reached.
                const std::size_t perPixel = layout == image::JpegPixels::Grey8 ? 1 : 4;
                pixels = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(width) *
                                                                         static_cast<std::size_t>(height) * perPixel);
                return image::JpegRows{pixels.get(), static_cast<std::ptrdiff_t>(width * perPixel)};
            });
            ++jpegsDecoded;
        } catch (const image::PictureError&) {
        }
    }
    std::cout << "picture-fuzz: seed " << seed << ", " << cases << " FITS cases (" << headersChecked
              << " headers passed the check; the helper read " << helper[0] << ", refused " << helper[1]
              << ", crashed on " << helper[2] << ", stalled on " << helper[3] << "), " << cases
              << " helper answers (" << answersRead << " read), " << cases
              << " EXIF and JPEG cases (" << timesRead << " times read, " << jpegsDecoded << " JPEGs decoded)\n";
    return 0;
}
