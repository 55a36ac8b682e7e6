// Reading FITS files through the helper process: what comes back is what the
// reading itself gives; damaged compressed data cost a message, never a
// crash or a hang of the caller; and every way the helper can fail (missing,
// stalled, crashed, talking nonsense, cancelled) ends the call with a
// message, the helper gone.

#include "fits_decoding.h"
#include "fits_files.h"
#include "picture_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fitsio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace std::chrono_literals;

namespace {

class FitsDecodingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(testing::TempDir()) /
                 ("fits-helper-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string file(const std::string& name) const { return (folder / name).string(); }

    // A stand-in for the helper: a shell script with this body.
    std::filesystem::path script(const std::string& name, const std::string& body) const
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << '\n';
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    std::filesystem::path folder;
};

// An open descriptor of the file, closed when it goes.
struct OpenFile {
    explicit OpenFile(const std::string& path)
        : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~OpenFile() { close(fd); }
    int fd;
};

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double disk(long x, long y) { return std::hypot(x - 100.0, y - 90.0) < 70.0 ? 1000.0 + x + 3.0 * y : 20.0; }

TEST_F(FitsDecodingTest, TheHelperGivesWhatTheReadingGives)
{
    const struct {
        const char* name;
        fits_files::FitsContents made;
    } rows[] = {
        {"plain 16 bits",
         fits_files::image(16, 200, 180).withKeys({{"CRLN_OBS", 176.25}, {"CTYPE1", std::string("HPLN-TAN")}})},
        {"Rice", fits_files::image(16, 200, 180).tileCompressed(RICE_1)},
        {"GZIP_1", fits_files::image(-32, 200, 180).tileCompressed(GZIP_1)},
        {"GZIP_2", fits_files::image(32, 200, 180).tileCompressed(GZIP_2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = file("picture.fits");
        fits_files::write(path, row.made, disk);
        const std::string bytes = bytesOf(path);
        const image::FitsImage direct =
            image::readFits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        const OpenFile opened(path);
        const image::FitsImage helped = fits_helper::decodeFits(opened.fd);
        EXPECT_EQ(helped.raster.width, 200);
        EXPECT_EQ(helped.raster.height, 180);
        EXPECT_EQ(helped.raster.samples, direct.raster.samples);
        EXPECT_EQ(helped.header.crlnObs, direct.header.crlnObs);
        EXPECT_EQ(helped.header.ctype1, direct.header.ctype1);
    }
}

// Where a tile-compressed image's compressed data lie in its file: the heap
// of the first extension (the table after an empty primary HDU).
struct Heap {
    std::size_t start = 0;
    std::size_t size = 0;
};

Heap heapOf(const std::string& bytes)
{
    constexpr std::size_t block = 2880;
    long long rowBytes = 0, rows = 0, heapBytes = 0;
    std::size_t at = block; // the primary HDU: its header alone
    for (;; at += 80) {
        const std::string card = bytes.substr(at, 80);
        const auto value = [&] { return std::stoll(card.substr(10, 20)); };
        if (card.rfind("NAXIS1  =", 0) == 0)
            rowBytes = value();
        else if (card.rfind("NAXIS2  =", 0) == 0)
            rows = value();
        else if (card.rfind("PCOUNT  =", 0) == 0)
            heapBytes = value();
        else if (card.rfind("END ", 0) == 0)
            break;
    }
    const std::size_t data = (at / block + 1) * block;
    return {data + static_cast<std::size_t>(rowBytes * rows), static_cast<std::size_t>(heapBytes)};
}

// The second half of the compressed data zeroed, or overwritten with a
// pattern: cfitsio 4.2 reads past its buffers on damaged Rice data, and
// keeps decoding GZIP data zeroed so without end (a 256 x 256 image is
// enough). Each costs a message within the helper's deadline, a few
// seconds for these pictures.
TEST_F(FitsDecodingTest, DamagedCompressedDataGiveAMessage)
{
    const struct {
        const char* name;
        int bitpix;
        int algorithm;
    } kinds[] = {
        {"Rice", 16, RICE_1},
        {"Rice, 32 bits", 32, RICE_1},
        {"GZIP_1", 16, GZIP_1},
        {"GZIP_2", 16, GZIP_2},
        {"GZIP_1 of floats", -32, GZIP_1},
    };
    for (const auto& kind : kinds) {
        const std::string whole = file("whole.fits");
        // Noise, so that every row's compressed data differ.
        fits_files::write(whole, fits_files::image(kind.bitpix, 256, 256).tileCompressed(kind.algorithm),
                          [](long x, long y) { return disk(x, y) + ((x * 7919 + y * 104729) % 23); });
        const std::string bytes = bytesOf(whole);
        const Heap heap = heapOf(bytes);
        ASSERT_GT(heap.size, 0u);
        ASSERT_LE(heap.start + heap.size, bytes.size());
        const auto secondHalf = bytes.begin() + static_cast<std::ptrdiff_t>(heap.start + heap.size / 2);
        const auto heapEnd = bytes.begin() + static_cast<std::ptrdiff_t>(heap.start + heap.size);
        std::string zeroed = bytes;
        std::fill(zeroed.begin() + (secondHalf - bytes.begin()), zeroed.begin() + (heapEnd - bytes.begin()), '\0');
        std::string patterned = bytes;
        for (auto k = secondHalf - bytes.begin(); k < heapEnd - bytes.begin(); ++k)
            patterned[static_cast<std::size_t>(k)] = static_cast<char>(k * 151 % 251);
        for (const auto& [damage, damaged] : {std::pair{"zeroed", zeroed}, std::pair{"patterned", patterned}}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + damage);
            const std::string path = file("damaged.fits");
            std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
            const OpenFile opened(path);
            try {
                const image::FitsImage image = fits_helper::decodeFits(opened.fd);
                // Damage that decodes to other values is no fault of the
                // reading; the picture is whole.
                EXPECT_EQ(image.raster.samples.size(), 256u * 256u);
            } catch (const image::PictureError& e) {
                EXPECT_NE(std::string(e.what()).find("FITS"), std::string::npos) << e.what();
            }
        }
    }
}

// Stand-ins for the helper, each failing one way; every one ends the call
// with its message, and none outlives it.
TEST_F(FitsDecodingTest, AHelperThatFailsEndsTheReadingWithAMessage)
{
    const std::string good = file("good.fits");
    fits_files::write(good, fits_files::image(16, 64, 48), disk);
    const OpenFile opened(good);
    fits_helper::HelperRun quick;
    quick.firstAnswer = 300ms;

    const struct {
        const char* name;
        std::filesystem::path program;
        const char* reason;
    } rows[] = {
        {"missing", folder / "no-such-helper", "chybí pomocný program pro soubory FITS"},
        {"stalls", script("stalls", "exec sleep 60"), "neskončilo"},
        {"crashes", script("crashes", "kill -SEGV $$"), "poškozená data ukončila"},
        {"ends without a word", script("silent", "exit 0"), "bez úplné odpovědi"},
        {"talks nonsense", script("nonsense", "printf 'garbage, and more of it'"), "nesrozumitelně"},
        {"breaks off its header", script("cut", "printf 'H\\100\\000\\000\\000\\000\\000\\000\\000abc'"),
         "bez úplné odpovědi"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fits_helper::HelperRun run = quick;
        run.program = row.program;
        try {
            fits_helper::decodeFits(opened.fd, nullptr, run);
            ADD_FAILURE() << "read";
        } catch (const image::PictureError& e) {
            EXPECT_NE(std::string(e.what()).find(row.reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(FitsDecodingTest, TheUserCanCancelWhileTheHelperWorks)
{
    const std::string good = file("good.fits");
    fits_files::write(good, fits_files::image(16, 64, 48), disk);
    const OpenFile opened(good);
    const std::filesystem::path started = folder / "started";
    fits_helper::HelperRun run;
    run.program = script("slow", "touch '" + started.string() + "'; exec sleep 60");
    // Long enough that only the cancellation can end the wait.
    run.firstAnswer = std::chrono::minutes(5);

    image::Cancellation cancel;
    std::thread user([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(5ms);
        cancel.cancel();
    });
    EXPECT_THROW(fits_helper::decodeFits(opened.fd, &cancel, run), image::OpeningCancelled);
    user.join();
    EXPECT_TRUE(std::filesystem::exists(started));
}

} // namespace
