// sun-ephemeris: prints the Sun's orientation (B0, P, L0 and the Carrington
// rotation number) for an instant in UTC, one line with a point as the
// decimal sign, for scripts and for checking the window's values.

#include "fixed_text.h"
#include "sun_orientation.h"
#include "utc_text.h"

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

int fail(std::string_view what)
{
    std::cerr << "sun-ephemeris: " << what << '\n' << usage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "--utc")
        return fail(argc > 1 && std::string_view(argv[1]) != "--utc" ? "unknown option " + std::string(argv[1])
                                                                      : std::string("--utc and its value are needed"));
    const std::optional<ephemeris::UtcInstant> instant = ephemeris::parseUtcInstant(argv[2]);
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

    // Four decimals with a point whatever the locale, no minus on a value
    // that rounds to zero, as every tool writes them.
    using measure::angleDecimals;
    using measure::fixedText;
    const std::string line = "B0 " + fixedText(sun.b0, angleDecimals) + " P " + fixedText(sun.p, angleDecimals) +
                             " L0 " + fixedText(sun.l0, angleDecimals) + " CR " +
                             fixedText(sun.carringtonRotation, measure::rotationDecimals) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
