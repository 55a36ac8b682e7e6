/*
 * Writes UTC instants as YYYY-MM-DDTHH:MM:SS text, with the seconds either in shortest round-trip
 * form or with fixed decimals, and parses that text back. Both writers share minuteText for the
 * part up to the seconds, and both pad a one-digit second with a leading zero.
 */
#include "instant_text.h"

#include "fixed_text.h"
#include "utc_text.h"

#include <charconv>
#include <cstdio>

namespace measure {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "2015-03-06T09:30:", up to the second.
std::string minuteText(const ephemeris::UtcInstant& t)
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:", t.year, t.month, t.day, t.hour, t.minute);
    return date;
}

} // namespace

std::string instantText(const ephemeris::UtcInstant& t)
{
    // The shortest fixed-point text that reads back to the same double: up
    // to some 330 digits for the smallest fractions.
    char seconds[400];
    // Fixed format without a precision gives the shortest text that reads back exactly: 5.25 gives
    // "5.25", which is padded to "05.25". If the conversion fails, "0" is written instead.
    const auto [end, ec] = std::to_chars(seconds, seconds + sizeof seconds, t.second, std::chars_format::fixed);
    const std::string written = ec == std::errc() ? std::string(seconds, end) : std::string("0");
    return minuteText(t) + (t.second < 10.0 ? "0" + written : written);
}

std::string instantText(const ephemeris::UtcInstant& t, int secondDecimals)
{
    const std::string second = fixedText(t.second, secondDecimals);
    // Checks for a single integer digit: "7" and "7.50" get a leading zero, but "12.50" does not.
    const bool oneDigit = second.size() == 1 || second[1] == '.';
    return minuteText(t) + (oneDigit ? "0" + second : second);
}

std::optional<ephemeris::UtcInstant> parseInstantText(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS as the tools take it, then an optional .F...
    if (text.size() < 19)
        return std::nullopt;
    // Only the first 19 characters go to parseUtcInstant; the seconds, fraction included, are read
    // again below.
    std::optional<ephemeris::UtcInstant> instant = ephemeris::parseUtcInstant(text.substr(0, 19));
    if (!instant)
        return std::nullopt;
    if (text.size() > 19) {
        // A dot must be followed by at least one digit, so "…:05." is refused, as is any other
        // character at index 19.
        if (text[19] != '.' || text.size() == 20)
            return std::nullopt;
        for (std::size_t i = 20; i < text.size(); ++i)
            if (!isDigit(text[i]))
                return std::nullopt;
    }
    // The seconds start at index 17, just after "2015-03-06T09:30:". They are read to the end over
    // the value parseUtcInstant set, so "…T09:30:05.25" gives 5.25.
    const char* first = text.data() + 17;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, instant->second, std::chars_format::fixed);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return instant;
}

} // namespace measure
