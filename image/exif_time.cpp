#include "exif_time.h"

#include <exiv2/exiv2.hpp>

#include <charconv>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

namespace image {

namespace {

// Digits at `position` of `text`, `count` of them, as a number; -1 when any
// is not a digit.
int digits(std::string_view text, std::size_t position, std::size_t count)
{
    int value = 0;
    const char* first = text.data() + position;
    const auto [end, error] = std::from_chars(first, first + count, value);
    return error == std::errc() && end == first + count && first[0] != '-' && first[0] != '+' ? value : -1;
}

// "YYYY:MM:DD HH:MM:SS", as EXIF writes its times; cameras that know no
// time write blanks or zeros, which is no time.
std::optional<CameraTime> parseDateTime(std::string_view text)
{
    if (text.size() < 19 || text[4] != ':' || text[7] != ':' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    CameraTime t;
    t.year = digits(text, 0, 4);
    t.month = digits(text, 5, 2);
    t.day = digits(text, 8, 2);
    t.hour = digits(text, 11, 2);
    t.minute = digits(text, 14, 2);
    t.second = digits(text, 17, 2);
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    return t;
}

// "+01:00" or "-05:30".
std::optional<int> parseOffset(std::string_view text)
{
    if (text.size() < 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    const int hours = digits(text, 1, 2);
    const int minutes = digits(text, 4, 2);
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59)
        return std::nullopt;
    const int offset = hours * 60 + minutes;
    return text[0] == '-' ? -offset : offset;
}

std::optional<std::string> tagText(const Exiv2::ExifData& exif, const char* key)
{
    const auto tag = exif.findKey(Exiv2::ExifKey(key));
    if (tag == exif.end())
        return std::nullopt;
    return tag->toString();
}

// libexiv2 writes its warnings about damaged data to stderr; here damaged
// data is simply no time.
struct QuietLog {
    QuietLog() { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); }
};

} // namespace

std::optional<CameraTime> exifTime(const unsigned char* data, std::size_t size)
{
    static const QuietLog quiet;
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<long>::max()))
        return std::nullopt;
    try {
        auto picture = Exiv2::ImageFactory::open(data, static_cast<long>(size));
        if (picture.get() == nullptr)
            return std::nullopt;
        picture->readMetadata();
        const Exiv2::ExifData& exif = picture->exifData();
        const auto original = tagText(exif, "Exif.Photo.DateTimeOriginal");
        if (!original)
            return std::nullopt;
        auto time = parseDateTime(*original);
        if (time) {
            if (const auto offset = tagText(exif, "Exif.Photo.OffsetTimeOriginal"))
                time->offsetMinutes = parseOffset(*offset);
        }
        return time;
    } catch (const std::exception&) {
        // Exiv2::Error and the standard library's errors from damaged data.
        return std::nullopt;
    }
}

} // namespace image
