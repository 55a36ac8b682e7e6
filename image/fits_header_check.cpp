/*
 * Walks a FITS file's headers straight from its bytes, as 2880-byte blocks of 80-byte cards,
 * before cfitsio opens it. readHeader gathers one header's "KEY = value" cards into a map.
 * checkCompressedHeaders then checks the table and tile-compression keywords of that header and
 * skips the HDU's padded data, sized by dataBytes, to reach the next header. The walk ends quietly
 * at the first header or data size it cannot follow, or after hdusLooked HDUs; only a keyword it
 * can read but that breaks a limit throws PictureError.
 */
#include "fits_header_check.h"

#include "picture_error.h"
#include "printable_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace image {

namespace {

// The FITS standard's units: a header or data segment fills whole blocks of 2880 bytes, each
// header block holding 36 cards of 80 bytes.
constexpr std::size_t blockSize = 2880;
constexpr std::size_t cardSize = 80;
// Headers longer than this are not walked: a real one has a few hundred
// cards.
constexpr std::size_t largestHeaderBlocks = 200;
// HDUs looked at; the image the program reads is among the first.
constexpr int hdusLooked = 16;

using Cards = std::map<std::string, std::string>;

// Drops spaces at both ends only; an all-blank text gives an empty string.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The value field of a card: a quoted string without its quotes, or the
// text before a comment.
std::string valueOf(std::string_view card)
{
    // The value field starts at byte 10, after the 8-byte key and "= ". A quoted value is read up
    // to the next quote, or to the card's end when it is unclosed, so "ZCMPTYPE= 'RICE_1  '" gives
    // "RICE_1". Any other value is cut at the first '/', so "BITPIX  =                   16 /
    // bits" gives "16".
    std::string_view field = card.substr(10);
    const auto start = field.find_first_not_of(' ');
    if (start != std::string_view::npos && field[start] == '\'') {
        const auto end = field.find('\'', start + 1);
        return trimmed(field.substr(start + 1, end == std::string_view::npos ? std::string_view::npos
                                                                              : end - start - 1));
    }
    return trimmed(field.substr(0, field.find('/')));
}

std::optional<long long> integerOf(const Cards& cards, const std::string& key)
{
    const auto found = cards.find(key);
    if (found == cards.end())
        return std::nullopt;
    // errno is cleared so that an out-of-range number, which strtoll reports as ERANGE, is told
    // apart. The whole value must be digits, so "16.0" or "T" gives nothing.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(found->second.c_str(), &end, 10);
    if (errno != 0 || end == found->second.c_str() || *end != '\0')
        return std::nullopt;
    return value;
}

// The bytes of the file not yet walked.
struct Unread {
    const char* at;
    std::size_t left;
};

// Reads one header's cards; nothing when the file ends first or the header
// runs past the limit.
std::optional<Cards> readHeader(Unread& in)
{
    Cards cards;
    // A whole block is consumed even when END lies partway through it, so that in.at ends at the
    // start of the HDU's data.
    for (std::size_t b = 0; b < largestHeaderBlocks; ++b) {
        if (in.left < blockSize)
            return std::nullopt;
        const char* block = in.at;
        in.at += blockSize;
        in.left -= blockSize;
        for (std::size_t c = 0; c < blockSize; c += cardSize) {
            const std::string_view card(block + c, cardSize);
            const std::string key = trimmed(card.substr(0, 8));
            if (key == "END")
                return cards;
            // Only cards with "= " in bytes 8 and 9 carry values; COMMENT, HISTORY and blank cards
            // are skipped. For a repeated key, emplace keeps the first value.
            if (card.substr(8, 2) == "= ")
                cards.emplace(key, valueOf(card));
        }
    }
    return std::nullopt;
}

[[noreturn]] void refuse(const std::string& what)
{
    throw PictureError("hlavička komprimovaného obrazu v souboru FITS je poškozená (" + what + ")");
}

void checkCompressed(const Cards& cards)
{
    const auto axes = integerOf(cards, "ZNAXIS");
    if (!axes || *axes < 1 || *axes > 9)
        refuse("ZNAXIS");
    long long tilePixels = 1;
    for (long long k = 1; k <= *axes; ++k) {
        const std::string n = std::to_string(k);
        const auto length = integerOf(cards, "ZNAXIS" + n);
        if (!length || *length < 1)
            refuse("ZNAXIS" + n);
        // A missing ZTILEn counts as 1 here. The running product is checked after each axis, so
        // 4096 × 4096 = 16,777,216 pixels is compared with maxPicturePixels once the second tile
        // length is multiplied in.
        const auto tile = cards.count("ZTILE" + n) ? integerOf(cards, "ZTILE" + n) : std::optional(1LL);
        if (!tile || *tile < 1 || *tile > maxPicturePixels)
            refuse("ZTILE" + n);
        tilePixels *= *tile;
        if (tilePixels > maxPicturePixels)
            refuse("ZTILE" + n);
    }
    const auto type = cards.find("ZCMPTYPE");
    if (type == cards.end())
        refuse("ZCMPTYPE");
    static const std::string_view known[] = {"RICE_1", "RICE_ONE", "GZIP_1", "GZIP_2", "PLIO_1", "HCOMPRESS_1",
                                             "NOCOMPRESS"};
    bool isKnown = false;
    for (const std::string_view k : known)
        isKnown = isKnown || type->second == k;
    if (!isKnown)
        refuse("ZCMPTYPE " + printableText(type->second));
    // The compression's parameters, by name: those that cfitsio divides by
    // or takes as a size.
    for (int k = 1; k <= 9; ++k) {
        const auto name = cards.find("ZNAME" + std::to_string(k));
        if (name == cards.end())
            continue;
        const auto value = integerOf(cards, "ZVAL" + std::to_string(k));
        if (name->second == "BLOCKSIZE" && (!value || *value < 1 || *value > 1 << 16))
            refuse("BLOCKSIZE");
        if (name->second == "BYTEPIX" && (!value || (*value != 1 && *value != 2 && *value != 4 && *value != 8)))
            refuse("BYTEPIX");
        if (name->second == "SMOOTH" && (!value || *value < 0))
            refuse("SMOOTH");
    }
}

// The bytes of an HDU's data, padded to whole blocks; nothing when the
// header does not say.
std::optional<unsigned long long> dataBytes(const Cards& cards)
{
    // The size is |BITPIX| / 8 × GCOUNT × (PCOUNT + the product of the NAXISn), rounded up to
    // whole blocks. For example, BITPIX 16 with NAXIS1 = NAXIS2 = 4096 gives 33,554,432 bytes,
    // which round up to 11,651 blocks, or 33,554,880 bytes.
    const auto bitpix = integerOf(cards, "BITPIX");
    const auto axes = integerOf(cards, "NAXIS");
    if (!bitpix || !axes || *axes < 0 || *axes > 999)
        return std::nullopt;
    // The standard's six values, and no other: the most negative integer
    // has no magnitude to take.
    unsigned long long bytesPerValue = 0;
    switch (*bitpix) {
    case 8:
    case 16:
    case 32:
    case 64:
        bytesPerValue = static_cast<unsigned long long>(*bitpix) / 8;
        break;
    case -32:
    case -64:
        bytesPerValue = static_cast<unsigned long long>(-*bitpix) / 8;
        break;
    default:
        return std::nullopt;
    }
    // NAXIS 0 means a header without data, such as a primary HDU ahead of a compressed image.
    if (*axes == 0)
        return 0;
    unsigned long long count = 1;
    for (long long k = 1; k <= *axes; ++k) {
        const auto length = integerOf(cards, "NAXIS" + std::to_string(k));
        if (!length || *length < 0 || *length > (1LL << 40))
            return std::nullopt;
        count *= static_cast<unsigned long long>(*length);
        if (count > (1ULL << 50))
            return std::nullopt;
    }
    // A missing PCOUNT is taken as 0 and a missing GCOUNT as 1, as for an image.
    const auto pcount = cards.count("PCOUNT") ? integerOf(cards, "PCOUNT") : std::optional(0LL);
    const auto gcount = cards.count("GCOUNT") ? integerOf(cards, "GCOUNT") : std::optional(1LL);
    if (!pcount || !gcount || *pcount < 0 || *gcount < 0 || *pcount > (1LL << 50) || *gcount > (1LL << 20))
        return std::nullopt;
    const unsigned long long bytes =
        bytesPerValue * static_cast<unsigned long long>(*gcount) *
        (count + static_cast<unsigned long long>(*pcount));
    return (bytes + blockSize - 1) / blockSize * blockSize;
}

} // namespace

bool looksLikeFits(const unsigned char* data, std::size_t size)
{
    // The first card must begin with the key SIMPLE padded to 8 bytes, then "=".
    return size >= 9 && std::memcmp(data, "SIMPLE  =", 9) == 0;
}

void checkCompressedHeaders(const unsigned char* data, std::size_t size)
{
    Unread in{reinterpret_cast<const char*>(data), size};
    for (int hdu = 0; hdu < hdusLooked; ++hdu) {
        const std::optional<Cards> cards = readHeader(in);
        if (!cards)
            return;
        // cfitsio allocates a column description for every field a table
        // declares; the standard allows 999.
        if (cards->count("TFIELDS")) {
            const auto fields = integerOf(*cards, "TFIELDS");
            if (!fields || *fields < 0 || *fields > 999)
                throw PictureError("hlavička tabulky v souboru FITS je poškozená (TFIELDS)");
        }
        const auto zimage = cards->find("ZIMAGE");
        if (zimage != cards->end() && zimage->second == "T")
            checkCompressed(*cards);
        // When the data's size is unknown or runs past the file's end, the next header cannot be
        // found, so the remaining HDUs are left to cfitsio.
        const auto skip = dataBytes(*cards);
        if (!skip || *skip > in.left)
            return;
        in.at += *skip;
        in.left -= static_cast<std::size_t>(*skip);
    }
}

} // namespace image
