#include "jpeg_structure.h"

namespace image {

namespace {

constexpr unsigned char markerPrefix = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;
constexpr unsigned char startOfScan = 0xDA;
constexpr unsigned char firstRestart = 0xD0;
constexpr unsigned char lastRestart = 0xD7;
constexpr unsigned char temporary = 0x01;

// Markers that stand alone, without a length.
bool standsAlone(unsigned char marker)
{
    return marker == temporary || (marker >= firstRestart && marker <= lastRestart);
}

// The position after a scan's entropy-coded data, which runs to the next
// marker other than a stuffed zero or a restart marker; `size` when the data
// run to the end.
std::size_t afterScanData(const unsigned char* data, std::size_t size, std::size_t at)
{
    while (at + 1 < size) {
        if (data[at] == markerPrefix) {
            const unsigned char next = data[at + 1];
            if (next != 0x00 && next != markerPrefix && !(next >= firstRestart && next <= lastRestart))
                return at;
            at += next == markerPrefix ? 1 : 2;
        } else {
            ++at;
        }
    }
    return size;
}

} // namespace

bool jpegIsComplete(const unsigned char* data, std::size_t size)
{
    if (size < 4 || data[0] != markerPrefix || data[1] != startOfImage)
        return false;
    std::size_t at = 2;
    while (at + 1 < size) {
        if (data[at] != markerPrefix)
            return false;
        const unsigned char marker = data[at + 1];
        if (marker == markerPrefix) { // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == endOfImage)
            return true;
        if (standsAlone(marker)) {
            at += 2;
            continue;
        }
        if (at + 4 > size)
            return false;
        const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return false;
        at += 2 + length;
        if (marker == startOfScan)
            at = afterScanData(data, size, at);
    }
    return false;
}

} // namespace image
