#pragma once

// Text taken from a file (a FITS header's value, an EXIF string, a file's
// name) as it may stand in a message in a window or on a terminal.

#include <string>
#include <string_view>

namespace image {

// Given:
//   bytes   any bytes, in the hope that they are UTF-8 text
//
// Returned:
//   the same text, valid UTF-8, in which every byte that is not part of a
//   well-formed UTF-8 character, and every byte of a character that does
//   not print as itself, stands as "\xNN" (two upper-case hexadecimal
//   digits): the C0 and C1 control characters (ESC of a terminal's escape
//   sequences, line breaks, tab), DEL, the line and paragraph separators
//   (U+2028, U+2029) and the marks and overrides that turn the direction of
//   text (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
//
// Notes:
//   A backslash stays as it is, so that text that has been made printable
//   once is left unchanged by a second pass.
std::string printableText(std::string_view bytes);

} // namespace image
