#pragma once

// FITS files made for the tests with cfitsio, with the headers and pixels
// the tests choose.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fits_files {

struct Key {
    std::string name;
    std::variant<double, std::string> value;
};

// What a FITS file made for a test holds: its image's type and size, its
// header keys, and how it is stored.
struct FitsContents {
    int bitpix = -32;
    long width = 64;
    long height = 48;
    std::vector<Key> keys;
    // Tile-compressed, as observatories distribute their images: with
    // cfitsio's algorithm `compression` (RICE_1, GZIP_1, GZIP_2, ...), or
    // when it is 0 Rice for integers and lossless GZIP for floats.
    bool compressed = false;
    int compression = 0;
    // The image in an extension after an empty primary HDU.
    bool inExtension = false;
    double bzero = 0.0;
    double bscale = 1.0;
    // BLANK for an integer image: pixels whose value is NaN are written as it.
    std::optional<long long> blank;

    FitsContents& withKeys(std::vector<Key> k) { keys = std::move(k); return *this; }
    FitsContents& tileCompressed(int algorithm = 0) { compressed = true; compression = algorithm; return *this; }
    FitsContents& afterEmptyPrimary() { inExtension = true; return *this; }
    FitsContents& scaled(double zero, double scale) { bzero = zero; bscale = scale; return *this; }
    FitsContents& withBlank(long long value) { blank = value; return *this; }
};

// An image of that BITPIX and size, with no keys of its own.
inline FitsContents image(int bitpix, long width, long height)
{
    FitsContents made;
    made.bitpix = bitpix;
    made.width = width;
    made.height = height;
    return made;
}

// The value of FITS pixel (x, y), 0-based (FITS pixel (x + 1, y + 1)):
// physical values, NaN for a blank pixel.
using Pixels = std::function<double(long x, long y)>;

// Writes the file, replacing any file of that name; fails the test (and
// throws) when cfitsio reports an error.
void write(const std::string& path, const FitsContents& made, const Pixels& pixels);

// A FITS file's bytes with its image's dimensions changed in place (NAXIS1
// and NAXIS2 cards rewritten), to make headers that declare more than the
// file holds.
void rewriteAxes(const std::string& path, long long naxis1, long long naxis2);

// The value of every card named `key` replaced in place by `value` (as it
// stands in the card, e.g. "0" or "'RICE_1'"), to damage a header.
void rewriteCard(const std::string& path, const std::string& key, const std::string& value);

} // namespace fits_files
