#include "instant_text.h"

#include <charconv>
#include <cstdio>

namespace measure {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of `count` decimal digits at `at`.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string instantText(const ephemeris::UtcInstant& t)
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:", t.year, t.month, t.day, t.hour, t.minute);
    // The shortest fixed-point text that reads back to the same double: up
    // to some 330 digits for the smallest fractions.
    char seconds[400];
    const auto [end, ec] = std::to_chars(seconds, seconds + sizeof seconds, t.second, std::chars_format::fixed);
    const std::string written = ec == std::errc() ? std::string(seconds, end) : std::string("0");
    return date + (t.second < 10.0 ? "0" + written : written);
}

std::optional<ephemeris::UtcInstant> parseInstantText(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS, then an optional .F...
    if (text.size() < 19)
        return std::nullopt;
    constexpr std::size_t separatorAt[] = {4, 7, 10, 13, 16};
    constexpr char separators[] = "--T::";
    for (std::size_t i = 0; i < 5; ++i)
        if (text[separatorAt[i]] != separators[i])
            return std::nullopt;
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    const auto wholeSeconds = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !wholeSeconds)
        return std::nullopt;
    if (text.size() > 19) {
        if (text[19] != '.' || text.size() == 20)
            return std::nullopt;
        for (std::size_t i = 20; i < text.size(); ++i)
            if (!isDigit(text[i]))
                return std::nullopt;
    }
    double second = 0.0;
    const char* first = text.data() + 17;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, second, std::chars_format::fixed);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return ephemeris::UtcInstant{*year, *month, *day, *hour, *minute, second};
}

} // namespace measure
