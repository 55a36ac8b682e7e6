/*
 * Turns the command-line form of a UTC instant into UtcInstant fields, and an instant back into a
 * legend's text. parseUtcInstant checks only the length, the separators at fixed offsets and that
 * each field is all digits. The calendar's ranges are left to the ephemeris. utcText floors the
 * seconds and shows them only when that gives a nonzero number.
 */
#include "utc_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ephemeris {

namespace {

// A field of exactly `digits` decimal digits at `at`.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t digits)
{
    if (at + digits > text.size())
        return std::nullopt;
    int value = 0;
    const char* first = text.data() + at;
    const char* last = first + digits;
    const auto [end, ec] = std::from_chars(first, last, value);
    // from_chars takes a leading minus, so a sign is refused here, and end != last refuses a field
    // with a stray character inside, e.g. "1x" in the month's two places.
    if (ec != std::errc() || end != last || *first == '-' || *first == '+')
        return std::nullopt;
    return value;
}

} // namespace

std::optional<UtcInstant> parseUtcInstant(std::string_view text)
{
    if (text.size() != 16 && text.size() != 19)
        return std::nullopt;
    // The length picks the form: 16 characters is YYYY-MM-DDTHH:MM, and 19 adds :SS, whose colon
    // at offset 16 is checked only then.
    const std::string_view separators = text.size() == 19 ? "--T::" : "--T:";
    constexpr std::size_t separatorAt[] = {4, 7, 10, 13, 16};
    for (std::size_t i = 0; i < separators.size(); ++i)
        if (text[separatorAt[i]] != separators[i])
            return std::nullopt;
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    // The short form gives second 0.
    const auto second = text.size() == 19 ? digitsAt(text, 17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    return UtcInstant{*year, *month, *day, *hour, *minute, static_cast<double>(*second)};
}

std::string utcText(const UtcInstant& t)
{
    char text[64];
    const int seconds = static_cast<int>(std::floor(t.second));
    // Floored, so 0.7 seconds prints no seconds at all, while 60.5 on a leap-second day prints as
    // :60.
    if (seconds != 0)
        std::snprintf(text, sizeof text, "%d. %d. %d %d:%02d:%02d UT", t.day, t.month, t.year, t.hour, t.minute,
                      seconds);
    else
        std::snprintf(text, sizeof text, "%d. %d. %d %d:%02d UT", t.day, t.month, t.year, t.hour, t.minute);
    return text;
}

} // namespace ephemeris
