/*
 * Writes FITS images for the tests through cfitsio and patches header cards in the bytes
 * afterwards. write creates the file, optionally puts an empty primary HDU first, chooses
 * compression before the image HDU exists, then adds keys, scaling and BLANK, and last writes the
 * pixels sampled from the Pixels callback in row-major order. Each cfitsio status goes through
 * check, which throws on any nonzero code. rewriteCard and rewriteAxes work on the finished file,
 * overwriting whole 80-byte cards so that a header can declare values that cfitsio itself would
 * not write.
 */
#include "fits_files.h"

#include <fitsio.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fits_files {

namespace {

// cfitsio calls do nothing once status is nonzero, so a check after several calls reports the
// first failure; clearing the error-message stack before throwing keeps old messages from carrying
// into later calls.
void check(int status, const char* what)
{
    if (status != 0) {
        char text[FLEN_STATUS] = {};
        fits_get_errstatus(status, text);
        fits_clear_errmsg();
        throw std::runtime_error(std::string("cfitsio ") + what + ": " + text);
    }
}

// Pixels equal to this are written as BLANK.
constexpr double blankMarker = -1.0e300;

} // namespace

void write(const std::string& path, const FitsContents& made, const Pixels& pixels)
{
    // Any old file is removed first, because fits_create_diskfile fails when the file already
    // exists.
    std::remove(path.c_str());
    fitsfile* file = nullptr;
    int status = 0;
    fits_create_diskfile(&file, path.c_str(), &status);
    check(status, "create");
    if (made.inExtension) {
        // BITPIX 8 with no axes gives a primary HDU that holds no data, so the image goes into the
        // next HDU.
        fits_create_img(file, 8, 0, nullptr, &status);
        check(status, "empty primary");
    }
    if (made.compressed) {
        // Rice for integers; a float image lossless (GZIP, not quantized),
        // so that the values read back are the values written.
        const int algorithm = made.compression != 0 ? made.compression : made.bitpix > 0 ? RICE_1 : GZIP_1;
        fits_set_compression_type(file, algorithm, &status);
        if (made.bitpix < 0)
            fits_set_quantize_level(file, 0.0, &status);
        check(status, "compression");
    }
    long axes[2] = {made.width, made.height};
    fits_create_img(file, made.bitpix, 2, axes, &status);
    check(status, "image");
    for (const Key& key : made.keys) {
        if (const auto* number = std::get_if<double>(&key.value)) {
            double v = *number;
            fits_update_key(file, TDOUBLE, key.name.c_str(), &v, nullptr, &status);
        } else {
            std::string text = std::get<std::string>(key.value);
            fits_update_key(file, TSTRING, key.name.c_str(), text.data(), nullptr, &status);
        }
        check(status, "key");
    }
    // Scaling is written only when it is not the identity; fits_set_bscale makes cfitsio turn the
    // physical values passed in into stored ones when it writes them.
    if (made.bzero != 0.0 || made.bscale != 1.0) {
        double bzero = made.bzero, bscale = made.bscale;
        fits_update_key(file, TDOUBLE, "BZERO", &bzero, nullptr, &status);
        fits_update_key(file, TDOUBLE, "BSCALE", &bscale, nullptr, &status);
        fits_set_bscale(file, bscale, bzero, &status);
        check(status, "scaling");
    }
    if (made.blank) {
        // fits_set_imgnull tells cfitsio which stored integer stands for a null pixel.
        long long blank = *made.blank;
        fits_update_key(file, TLONGLONG, "BLANK", &blank, nullptr, &status);
        fits_set_imgnull(file, blank, &status);
        check(status, "blank");
    }
    // Row-major buffer indexed y × width + x: for width 12, pixel (3, 2) goes to index 27.
    std::vector<double> values(static_cast<std::size_t>(made.width * made.height));
    for (long y = 0; y < made.height; ++y)
        for (long x = 0; x < made.width; ++x) {
            const double v = pixels(x, y);
            // NaN becomes blankMarker only when BLANK is set; without BLANK, NaN is passed on
            // unchanged.
            values[static_cast<std::size_t>(y * made.width + x)] = std::isnan(v) && made.blank ? blankMarker : v;
        }
    double marker = blankMarker;
    if (made.blank)
        fits_write_imgnull(file, TDOUBLE, 1, static_cast<LONGLONG>(values.size()), values.data(), &marker, &status);
    else if (made.compressed) {
        // cfitsio compresses only pixels of the image's own type.
        const auto n = static_cast<LONGLONG>(values.size());
        if (made.bitpix == 16) {
            // Each double is converted to the image's own type before writing.
            std::vector<short> native(values.begin(), values.end());
            fits_write_img(file, TSHORT, 1, n, native.data(), &status);
        } else if (made.bitpix == 32) {
            std::vector<int> native(values.begin(), values.end());
            fits_write_img(file, TINT, 1, n, native.data(), &status);
        } else {
            std::vector<float> native(values.begin(), values.end());
            fits_write_img(file, TFLOAT, 1, n, native.data(), &status);
        }
    } else
        fits_write_img(file, TDOUBLE, 1, static_cast<LONGLONG>(values.size()), values.data(), &status);
    check(status, "pixels");
    fits_close_file(file, &status);
    check(status, "close");
}

// Builds an 80-byte card: the key padded to 8, "= ", then the value right-aligned to column 30.
// For NAXIS1 and 20000 this gives "NAXIS1  = ", 15 spaces, then "20000". It replaces every 80-byte
// record, in every HDU, whose first 8 bytes match the padded key.
void rewriteCard(const std::string& path, const std::string& key, const std::string& value)
{
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string name = key;
    name.resize(8, ' ');
    std::string card = name + "= " + std::string(value.size() < 20 ? 20 - value.size() : 0, ' ') + value;
    card.resize(80, ' ');
    // Steps through the file in 80-byte records, the FITS card length.
    for (std::size_t at = 0; at + 80 <= bytes.size(); at += 80)
        if (bytes.compare(at, 8, name) == 0)
            bytes.replace(at, 80, card);
    // Each replaced card is exactly 80 bytes, so the rewritten file keeps its length and the data
    // stays where it was.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Only the two cards change, not the data, so the header can declare more pixels than the file
// holds.
void rewriteAxes(const std::string& path, long long naxis1, long long naxis2)
{
    rewriteCard(path, "NAXIS1", std::to_string(naxis1));
    rewriteCard(path, "NAXIS2", std::to_string(naxis2));
}

} // namespace fits_files
