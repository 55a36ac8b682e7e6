#pragma once

// What the FITS helper answers on its standard output, as records: a tag
// byte, the length of the payload (an unsigned 64-bit number), the payload.
// Numbers are in the machine's own byte order: both ends are of one build,
// on one machine.
//
//   'H'  the header, sent as soon as the image's size is known and accepted:
//        NAXIS1 and NAXIS2 (unsigned 32-bit), then each keyword of
//        image::fitsKeywords in its order: a byte 0 (missing) or 1, and a
//        number (a double) or a text (an unsigned 32-bit length and the
//        bytes)
//   'P'  the pixels after the header: NAXIS1 x NAXIS2 floats, rows as shown
//        (the first row of the FITS image last)
//   'E'  a refusal, after the header or alone: the reason in Czech (UTF-8)
//
// A whole answer is 'H' 'P', 'H' 'E' or 'E'. The reading side takes nothing
// on trust: it checks every length against the limits below and the
// header's size against image::checkPictureSize, and makes every text
// printable again.

#include "fits_header.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fits_helper {

enum class RecordTag : unsigned char { Header = 'H', Pixels = 'P', Refusal = 'E' };

// A record's tag and length.
inline constexpr std::size_t recordHeadBytes = 1 + sizeof(std::uint64_t);
// The longest header payload and refusal a reader takes.
inline constexpr std::uint64_t largestHeaderPayload = 64 * 1024;
inline constexpr std::uint64_t largestRefusalPayload = 4096;

struct RecordHead {
    RecordTag tag;
    std::uint64_t length;
};

// The records as the helper writes them. The pixels' record is written as
// its head followed by the floats themselves.
std::string headerRecord(const image::FitsHeader& header);
std::string pixelsRecordHead(std::size_t pixelCount);
std::string refusalRecord(std::string_view reason);

// Given:
//   bytes    the recordHeadBytes bytes of a record's head
// Returned:
//   its tag and length; nothing for a tag that is none of the three
std::optional<RecordHead> readRecordHead(const unsigned char* bytes);

// Given:
//   payload  a header record's payload
// Returned:
//   the header; nothing when the payload is malformed: cut short, longer
//   than its fields, a flag other than 0 or 1, a number that is not finite,
//   or a size that image::checkPictureSize refuses. Texts are made
//   printable (image::printableText).
std::optional<image::FitsHeader> readHeaderPayload(std::string_view payload);

} // namespace fits_helper
