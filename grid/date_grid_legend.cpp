#include "date_grid_legend.h"

#include <charconv>

namespace grid {

std::string twoDecimals(double value)
{
    std::array<char, 400> buf{}; // room for the fixed notation of any double
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
    std::string text(buf.data(), end);
    if (text == "-0.00")
        text = "0.00";
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = ',';
    return text;
}

std::array<std::string, legendLineCount> legendLines(const DateGridOptions& o)
{
    const std::string degrees = "\u00B0";
    return {o.instant,
            "B0 = " + twoDecimals(o.view.b0Deg) + degrees,
            "P = " + twoDecimals(o.view.pDeg) + degrees,
            "L0 = " + twoDecimals(o.view.l0Deg) + degrees,
            "pr\u016Fm\u011Br " + std::to_string(o.diameterMm) + " mm"};
}

} // namespace grid
