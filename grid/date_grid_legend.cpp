#include "date_grid_legend.h"

#include "decimal_text.h"

namespace grid {

namespace {

const std::string minusSign = "\u2212";
const std::string degreeSign = "\u00B0";

// The magnitude with two decimals and a decimal comma, and whether the value
// is negative; a value that rounds to zero is not.
struct TwoDecimals {
    std::string digits;
    bool negative;
};

TwoDecimals twoDecimals(double value)
{
    std::string text = fixedText(value, 2);
    const bool negative = text.front() == '-';
    if (negative)
        text.erase(0, 1);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = ',';
    return {text, negative};
}

} // namespace

std::string signedDegrees(double degrees)
{
    const TwoDecimals t = twoDecimals(degrees);
    const std::string sign = t.negative ? minusSign : t.digits == "0,00" ? "" : "+";
    return sign + t.digits + degreeSign;
}

std::string longitudeDegrees(double degrees)
{
    const TwoDecimals t = twoDecimals(degrees);
    return (t.digits == "360,00" ? "0,00" : t.digits) + degreeSign;
}

std::array<std::string, legendLineCount> legendLines(const DateGridOptions& o)
{
    return {o.instant,
            "B\u2080 " + signedDegrees(o.view.b0Deg),
            "P " + signedDegrees(o.view.pDeg),
            "L\u2080 " + longitudeDegrees(o.view.l0Deg),
            "pr\u016Fm\u011Br " + std::to_string(o.diameterMm) + " mm"};
}

} // namespace grid
