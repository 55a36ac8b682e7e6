/*
 * Encodes and decodes the records the FITS helper writes to its output. Each record is a one-byte
 * tag and an eight-byte length, then that many payload bytes. A header payload holds the width and
 * height as 32-bit counts, then one entry for each image::fitsKeywords entry in order: a presence
 * byte and, when present, a 32-bit length with the text, or a double. The reader walks the same
 * table, so writer and reader must share it. A pixels head announces the floats that follow it,
 * and a refusal carries its reason cut to largestRefusalPayload.
 */
#include "fits_message.h"

#include "picture_error.h"
#include "printable_text.h"

#include <cmath>
#include <cstring>

namespace fits_helper {

namespace {

// Copies the bytes as they lie in memory, with no change of byte order; the reader copies them
// back the same way.
template <typename T>
void append(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

std::string record(RecordTag tag, std::uint64_t length)
{
    // The tag's byte, then the length's eight bytes.
    std::string out(1, static_cast<char>(tag));
    append(out, length);
    return out;
}

// Reads from the front of a payload, refusing to run past its end.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view payload)
        : rest_(payload)
    {
    }
    template <typename T>
    bool take(T& value)
    {
        // On a short payload nothing is consumed and false is returned, which the caller turns
        // into a refused payload.
        if (rest_.size() < sizeof(T))
            return false;
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }
    bool take(std::string& text, std::size_t length)
    {
        if (rest_.size() < length)
            return false;
        text.assign(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return true;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

} // namespace

std::string headerRecord(const image::FitsHeader& header)
{
    std::string payload;
    append(payload, static_cast<std::uint32_t>(header.naxis1));
    append(payload, static_cast<std::uint32_t>(header.naxis2));
    for (const image::FitsKeyword& key : image::fitsKeywords) {
        if (key.text) {
            // A pointer to a member of FitsHeader picks the field the table's entry names; each
            // entry has either text or number.
            const std::optional<std::string>& text = header.*key.text;
            payload += static_cast<char>(text ? 1 : 0);
            if (text) {
                append(payload, static_cast<std::uint32_t>(text->size()));
                payload += *text;
            }
        } else {
            const std::optional<double>& number = header.*key.number;
            payload += static_cast<char>(number ? 1 : 0);
            if (number)
                append(payload, *number);
        }
    }
    // The length is known only once the whole payload is built.
    return record(RecordTag::Header, payload.size()) + payload;
}

std::string pixelsRecordHead(std::size_t pixelCount)
{
    // The length is in bytes: 1000 by 1000 pixels give 4000000.
    return record(RecordTag::Pixels, static_cast<std::uint64_t>(pixelCount) * sizeof(float));
}

std::string refusalRecord(std::string_view reason)
{
    const std::string_view kept = reason.substr(0, largestRefusalPayload);
    return record(RecordTag::Refusal, kept.size()) + std::string(kept);
}

std::optional<RecordHead> readRecordHead(const unsigned char* bytes)
{
    // Any other byte makes the head unreadable, so a stream that has lost its alignment is caught
    // here.
    const auto tag = static_cast<RecordTag>(bytes[0]);
    if (tag != RecordTag::Header && tag != RecordTag::Pixels && tag != RecordTag::Refusal)
        return std::nullopt;
    RecordHead head{tag, 0};
    // Copied byte by byte, since bytes + 1 is not aligned for a 64-bit value.
    std::memcpy(&head.length, bytes + 1, sizeof head.length);
    return head;
}

std::optional<image::FitsHeader> readHeaderPayload(std::string_view payload)
{
    PayloadReader in(payload);
    std::uint32_t width = 0, height = 0;
    if (!in.take(width) || !in.take(height))
        return std::nullopt;
    try {
        // A size that checkPictureSize refuses makes the payload unreadable, before anyone sizes a
        // raster from it.
        image::checkPictureSize(width, height);
    } catch (const image::PictureError&) {
        return std::nullopt;
    }
    image::FitsHeader header;
    header.naxis1 = static_cast<long>(width);
    header.naxis2 = static_cast<long>(height);
    for (const image::FitsKeyword& key : image::fitsKeywords) {
        unsigned char present = 0;
        // A presence byte other than 0 or 1 means the payload is not this format.
        if (!in.take(present) || present > 1)
            return std::nullopt;
        if (!present)
            continue;
        if (key.text) {
            std::uint32_t length = 0;
            std::string text;
            if (!in.take(length) || !in.take(text, length))
                return std::nullopt;
            // Text from the helper is kept only as printableText makes it.
            header.*key.text = image::printableText(text);
        } else {
            double number = 0.0;
            // A NaN or infinite value is refused.
            if (!in.take(number) || !std::isfinite(number))
                return std::nullopt;
            header.*key.number = number;
        }
    }
    // Bytes left over mean the writer's table differed, so the whole header is refused.
    if (!in.atEnd())
        return std::nullopt;
    return header;
}

} // namespace fits_helper
