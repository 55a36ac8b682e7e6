/*
 * Converts integers and doubles to and from text with std::to_chars and std::from_chars, which
 * ignore the locale, and trims blanks; the readers return nothing rather than throw on bad input.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>

namespace logbook {

std::string integerText(std::int64_t value)
{
    char text[24];
    // Twenty-four bytes hold any int64; the longest, the most negative value, takes 20 characters
    // with its minus sign.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::string shortestText(double value)
{
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

std::optional<std::int64_t> readInteger(std::string_view text, std::int64_t min, std::int64_t max)
{
    std::int64_t value = 0;
    // The parse must take the whole text: "12a" stops at the letter, and from_chars takes no
    // leading plus, so "+5" fails too.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<double> readDecimal(std::string_view text)
{
    // from_chars would also take "inf" and "nan" and their cases.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Only spaces and tabs count as blanks; a CR or other whitespace stays.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace logbook
