/*
 * Turns arbitrary bytes into valid UTF-8 that shows only itself. printableText walks the bytes
 * from the front, and characterAt decodes one well-formed character at a time. printsAsItself
 * decides whether that character may be copied unchanged, and appendEscaped writes any other byte
 * as \xNN.
 */
#include "printable_text.h"

namespace image {

namespace {

// The length of the well-formed UTF-8 character at the start of `bytes` and
// its code point; a length of 0 when the first byte begins none (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or a
// character cut short).
std::size_t characterAt(std::string_view bytes, char32_t& code)
{
    // Bytes are read unsigned so that comparisons with 0x80 and above hold where char is signed.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char first = byte(0);
    if (first < 0x80) {
        code = first;
        return 1;
    }
    std::size_t length = 0;
    char32_t least = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1Fu;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0Fu;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u)
            return 0;
        code = code << 6 | (byte(k) & 0x3Fu);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, below 0x800, and F4 90 80 80
    // decodes to 0x110000, beyond the range.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool printsAsItself(char32_t code)
{
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
        return false;
    if (code == 0x200E || code == 0x200F || code == 0x2028 || code == 0x2029)
        return false;
    return !(code >= 0x202A && code <= 0x202E) && !(code >= 0x2066 && code <= 0x2069);
}

void appendEscaped(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0Fu];
}

} // namespace

std::string printableText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = characterAt(bytes, code);
        // An undecodable byte is escaped alone, and decoding resumes at the very next byte, so a
        // valid character after a broken lead byte is still kept.
        if (length == 0) {
            appendEscaped(out, static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
            continue;
        }
        if (printsAsItself(code))
            out.append(bytes.substr(0, length));
        else
            for (std::size_t k = 0; k < length; ++k)
                appendEscaped(out, static_cast<unsigned char>(bytes[k]));
        bytes.remove_prefix(length);
    }
    return out;
}

} // namespace image
