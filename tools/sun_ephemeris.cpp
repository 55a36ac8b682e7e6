// sun-ephemeris: prints the Sun's orientation (B0, P, L0 and the Carrington
// rotation number) for an instant in UTC, one line with a point as the
// decimal sign, for scripts and for checking the window's values.

#include "sun_orientation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "usage: sun-ephemeris --utc YYYY-MM-DDTHH:MM[:SS]\n"
    "  --utc   the instant in UTC; second 60 only at the end of a leap-second day\n"
    "prints: B0 <degrees> P <degrees> L0 <degrees> CR <rotation>\n";

// A field of exactly `digits` decimal digits at `at`.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t digits)
{
    if (at + digits > text.size())
        return std::nullopt;
    int value = 0;
    const char* first = text.data() + at;
    const char* last = first + digits;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || *first == '-' || *first == '+')
        return std::nullopt;
    return value;
}

// YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS; the ranges are ERFA's to judge.
std::optional<ephemeris::UtcInstant> parseInstant(std::string_view text)
{
    if (text.size() != 16 && text.size() != 19)
        return std::nullopt;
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
    const auto second = text.size() == 19 ? digitsAt(text, 17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    return ephemeris::UtcInstant{*year, *month, *day, *hour, *minute, static_cast<double>(*second)};
}

int fail(std::string_view what)
{
    std::cerr << "sun-ephemeris: " << what << '\n' << usage;
    return 2;
}

// Four decimals; a value that rounds to zero prints without a minus sign.
std::string fixed4(double value)
{
    if (std::fabs(value) < 0.00005)
        value = 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "--utc")
        return fail(argc > 1 && std::string_view(argv[1]) != "--utc" ? "unknown option " + std::string(argv[1])
                                                                      : std::string("--utc and its value are needed"));
    const std::optional<ephemeris::UtcInstant> instant = parseInstant(argv[2]);
    if (!instant)
        return fail("not an instant of the form YYYY-MM-DDTHH:MM[:SS]: " + std::string(argv[2]));

    ephemeris::SunOrientation sun;
    try {
        sun = ephemeris::sunOrientation(*instant);
    } catch (const ephemeris::EphemerisError& e) {
        return fail(std::string("refused instant ") + argv[2] + ": " + e.what());
    }
    if (sun.dubiousYear)
        std::cerr << "sun-ephemeris: warning: ERFA cannot vouch for the leap seconds or the Earth ephemeris of "
                  << argv[2] << "; a missing leap second moves L0 by 0.0002 degree\n";

    const std::string line = "B0 " + fixed4(sun.b0) + " P " + fixed4(sun.p) + " L0 " + fixed4(sun.l0) + " CR " +
                             fixed4(sun.carringtonRotation) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
