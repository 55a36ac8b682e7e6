// Reading FITS images (the reading the FITS helper runs): every BITPIX with
// scaling and blanks, plain and tile-compressed, shown with the first row at
// the bottom; and the files that are refused, before anything is allocated
// for a header too large.

#include "fits_files.h"
#include "fits_reader.h"
#include "picture_error.h"

#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace image;

namespace {

// Each test gets its own folder under gtest's temporary directory, named by test and process id,
// and TearDown deletes it.
class FitsReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(testing::TempDir()) /
                 ("fits-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string file(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the file's bytes as the helper does.
FitsImage readFits(const std::string& path)
{
    // The whole file is read into memory and passed as a byte range, the form the reader takes.
    const std::string bytes = bytesOf(path);
    // The qualified name calls the library's reader, not this helper of the same name.
    return image::readFits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A value that tells the pixel: 10 x + y + 1 (never zero), in FITS pixels.
double marked(long x, long y) { return 10.0 * x + y + 1.0; }

// For each BITPIX, with scaling, compression or an extension, the raster must be 12 × 9, and each
// pixel must read back as written, with the rows flipped.
TEST_F(FitsReaderTest, EveryPixelTypeIsShownWithTheFirstRowAtTheBottom)
{
    const struct {
        const char* name;
        fits_files::FitsContents made;
        // With BZERO 32768 the scale 400 brings the largest value, marked(11, 8) = 119, to 47600,
        // which is above 32767 and fits only through the offset. With BZERO -100 and BSCALE 0.5,
        // 119 × 1.5 = 178.5 is stored as 557.
        double scale; // the pixel values as written, for types that cannot hold `marked`
    } rows[] = {
        {"8 bits", fits_files::image(8, 12, 9), 1.0},
        {"16 bits", fits_files::image(16, 12, 9), 1.0},
        {"32 bits", fits_files::image(32, 12, 9), 1.0},
        {"64 bits", fits_files::image(64, 12, 9), 1.0},
        {"float", fits_files::image(-32, 12, 9), 0.5},
        {"double", fits_files::image(-64, 12, 9), 0.25},
        // Unsigned 16-bit pixels, as cameras write them: BZERO 32768.
        {"16 bits with BZERO", fits_files::image(16, 12, 9).scaled(32768.0, 1.0), 400.0},
        {"16 bits with BSCALE", fits_files::image(16, 12, 9).scaled(-100.0, 0.5), 1.5},
        {"tile-compressed 16 bits", fits_files::image(16, 12, 9).tileCompressed(), 1.0},
        {"tile-compressed float", fits_files::image(-32, 12, 9).tileCompressed(), 0.5},
        {"in an extension", fits_files::image(-32, 12, 9).afterEmptyPrimary(), 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = file("picture.fits");
        // Each row overwrites the same file, because write removes the old one first.
        fits_files::write(path, row.made, [&](long x, long y) { return marked(x, y) * row.scale; });
        const FitsImage image = readFits(path);
        ASSERT_EQ(image.raster.width, 12);
        ASSERT_EQ(image.raster.height, 9);
        EXPECT_EQ(image.header.naxis1, 12);
        EXPECT_EQ(image.header.naxis2, 9);
        // Shown (x, y) is FITS pixel (x + 1, NAXIS2 - y): 0-based (x, 8 - y).
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_FLOAT_EQ(image.raster.at(x, y), marked(x, 8 - y) * row.scale) << "at " << x << ", " << y;
    }
}

// The pixel at 0-based FITS (3, 1) is made NaN; it must read as NaN whether it is stored through
// BLANK (also in a compressed image) or as NaN in a float image.
TEST_F(FitsReaderTest, BlankAndNaNPixelsHaveNoBrightness)
{
    const auto hole = [](long x, long y) { return x == 3 && y == 1 ? NAN : marked(x, y); };
    const struct {
        const char* name;
        fits_files::FitsContents made;
    } rows[] = {
        {"BLANK of a 16-bit image", fits_files::image(16, 10, 8).withBlank(-32768)},
        {"BLANK of a compressed 32-bit image", fits_files::image(32, 10, 8).tileCompressed().withBlank(-999)},
        {"NaN in a float image", fits_files::image(-32, 10, 8)},
        {"NaN in a double image", fits_files::image(-64, 10, 8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = file("blank.fits");
        fits_files::write(path, row.made, hole);
        const FitsImage image = readFits(path);
        // With NAXIS2 8, FITS row 1 is shown at y = 8 - 1 - 1 = 6.
        EXPECT_TRUE(std::isnan(image.raster.at(3, 8 - 1 - 1)));
        // Its neighbour keeps its value, so the hole is only one pixel wide.
        EXPECT_FLOAT_EQ(image.raster.at(4, 6), marked(4, 1));
    }
}

TEST_F(FitsReaderTest, TheHeaderKeywordsThatPlaceTheSunAreRead)
{
    const std::string path = file("keys.fits");
    fits_files::write(path,
                      fits_files::image(-32, 16, 16)
                          .withKeys({{"DATE-OBS", std::string("2015-03-06T09:30:00.5")},
                        {"TIMESYS", std::string("UTC")},
                        {"CTYPE1", std::string("HPLN-TAN")},
                        {"CTYPE2", std::string("HPLT-TAN")},
                        {"CUNIT1", std::string("arcsec")},
                        {"CRPIX1", 8.5},
                        {"CDELT2", 0.6},
                        {"CROTA2", 12.0},
                        {"RSUN_OBS", 970.5},
                        {"CRLN_OBS", 176.25}}),
                      marked);
    const FitsHeader h = readFits(path).header;
    EXPECT_EQ(h.dateObs, "2015-03-06T09:30:00.5");
    EXPECT_EQ(h.ctype1, "HPLN-TAN");
    EXPECT_EQ(h.cunit1, "arcsec");
    EXPECT_EQ(h.crpix1, 8.5);
    EXPECT_EQ(h.cdelt2, 0.6);
    EXPECT_EQ(h.crota2, 12.0);
    EXPECT_EQ(h.rsunObs, 970.5);
    EXPECT_EQ(h.crlnObs, 176.25);
    // Keys that were not written stay unset.
    EXPECT_FALSE(h.cdelt1);
    EXPECT_FALSE(h.hgltObs);
}

// Writes `bytes` to a file of the test's own.
std::string written(const std::string& path, const std::string& bytes)
{
    // Returns the path so that a row of the table can name the file it creates.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Each damaged file must throw PictureError, and its message must contain the row's reason text.
TEST_F(FitsReaderTest, FilesThatHoldNoPictureAreRefusedWithTheReason)
{
    // A 1-D image, then a 3-D cube: neither is a picture.
    const std::string noImage = file("no-image.fits");
    {
        // Raw cfitsio calls build a 1-D primary image followed by a 3-D cube, so the file has no
        // 2-D image.
        fitsfile* f = nullptr;
        int status = 0;
        fits_create_diskfile(&f, noImage.c_str(), &status);
        long line[1] = {100};
        fits_create_img(f, 16, 1, line, &status);
        long cube[3] = {10, 10, 3};
        fits_create_img(f, 16, 3, cube, &status);
        fits_close_file(f, &status);
        ASSERT_EQ(status, 0);
    }
    const std::string good = file("good.fits");
    fits_files::write(good, fits_files::image(-32, 40, 30), marked);
    const std::string goodBytes = bytesOf(good);
    const std::string tooLarge = file("too-large.fits");
    std::filesystem::copy_file(good, tooLarge);
    // 20000 × 20000 declares 400 million pixels over a 40 × 30 file.
    fits_files::rewriteAxes(tooLarge, 20000, 20000);
    const std::string hugeSide = file("huge-side.fits");
    std::filesystem::copy_file(good, hugeSide);
    // One side of 4e12 with the other side 1 must hit the same limit.
    fits_files::rewriteAxes(hugeSide, 4'000'000'000'000LL, 1);
    // cfitsio divides by a Rice block size of 0 (SIGFPE) and allocates a
    // tile of the size declared.
    const std::string compressed = file("compressed.fits");
    fits_files::write(compressed, fits_files::image(16, 40, 30).tileCompressed(), marked);
    const std::string zeroBlock = file("zero-block.fits");
    std::filesystem::copy_file(compressed, zeroBlock);
    // ZVAL1 holds the Rice block size, here set to 0.
    fits_files::rewriteCard(zeroBlock, "ZVAL1", "0");
    const std::string hugeTile = file("huge-tile.fits");
    std::filesystem::copy_file(compressed, hugeTile);
    // Declares tiles of two billion rows.
    fits_files::rewriteCard(hugeTile, "ZTILE2", "2000000000");
    const std::string zeroTile = file("zero-tile.fits");
    std::filesystem::copy_file(compressed, zeroTile);
    fits_files::rewriteCard(zeroTile, "ZTILE1", "0");
    const std::string mostNegativeBitpix = file("bitpix.fits");
    std::filesystem::copy_file(good, mostNegativeBitpix);
    // BITPIX set to the most negative 64-bit integer.
    fits_files::rewriteCard(mostNegativeBitpix, "BITPIX", "-9223372036854775808");
    const std::string oddCompression = file("odd-compression.fits");
    std::filesystem::copy_file(compressed, oddCompression);
    // The compression name carries a byte that is not text, and the expected reason shows it as a
    // backslash escape.
    fits_files::rewriteCard(oddCompression, "ZCMPTYPE", "'RICE\xEC'");
    const std::string onePixel = file("one-pixel.fits");
    // A 1 × 1 image, smaller than the reader accepts.
    fits_files::write(onePixel, fits_files::image(-32, 1, 1), marked);

    // The 40 × 30 float data is 4800 bytes, padded to 5760, after a header of at least 2880 bytes.
    // Cutting 3000 bytes therefore ends the file inside the data, and keeping only 1000 ends it
    // inside the header.
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } rows[] = {
        {"not a FITS file", written(file("text.fits"), "Hello, this is no FITS file at all.\n"), "nejde o soubor FITS"},
        {"an empty file", written(file("empty.fits"), ""), "nejde o soubor FITS"},
        {"no 2-D image", noImage, "žádný dvourozměrný obraz"},
        {"a header that declares 400 million pixels", tooLarge, "100 milionů pixelů"},
        {"a side longer than the limit", hugeSide, "100 milionů pixelů"},
        {"1 x 1 pixel", onePixel, "nejméně"},
        {"a Rice block size of 0", zeroBlock, "BLOCKSIZE"},
        {"a tile of 2 billion rows", hugeTile, "ZTILE2"},
        {"a tile of no columns", zeroTile, "ZTILE1"},
        {"truncated in the data", written(file("truncated.fits"), goodBytes.substr(0, goodBytes.size() - 3000)),
         "zkrácený"},
        {"truncated in the header", written(file("header-cut.fits"), goodBytes.substr(0, 1000)), "nejde o soubor FITS"},
        // The most negative BITPIX has no magnitude: the header's walk took
        // one, which is undefined.
        {"BITPIX of the most negative 64-bit integer", mostNegativeBitpix, "nejde o soubor FITS"},
        {"an unknown compression, its name with a byte that is no text", oddCompression, "ZCMPTYPE RICE\\xEC"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The read returning at all fails the row; only PictureError is caught, so any other
        // exception fails the test.
        try {
            readFits(row.path);
            ADD_FAILURE() << "read";
        } catch (const PictureError& e) {
            EXPECT_NE(std::string(e.what()).find(row.reason), std::string::npos) << e.what();
        }
    }
}

} // namespace
