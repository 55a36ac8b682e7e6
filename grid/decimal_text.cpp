/*
 * Formats doubles with std::to_chars in fixed notation, which ignores the locale, and drops a
 * minus sign left on a result that rounds to zero.
 */
#include "decimal_text.h"

#include <charconv>

namespace grid {

std::string fixedText(double value, int decimals)
{
    // Room for the largest double's 309 digits, its sign and the decimals.
    char text[340];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string result = ec == std::errc() ? std::string(text, end) : std::string("nan");
    if (!result.empty() && result.front() == '-' && result.find_first_of("123456789") == std::string::npos)
        result.erase(0, 1);
    return result;
}

std::string fixedAngle360(double value, int decimals)
{
    const std::string text = fixedText(value, decimals);
    double shown = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    // 359.99996 at four decimals prints 360.0000, so 359.99996 - 360 is formatted instead:
    // -0.0000, whose sign fixedText drops, giving 0.0000.
    return shown >= 360.0 ? fixedText(value - 360.0, decimals) : text;
}

} // namespace grid
