// sun-ephemeris: prints the Sun's orientation (B0, P, L0 and the Carrington
// rotation number) for an instant in UTC, one line with a point as the
// decimal sign, for scripts and for checking the window's values.

#include "help_and_version.h"
#include "sun_orientation.h"
#include "utc_text.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "Usage: sun-ephemeris --utc YYYY-MM-DDTHH:MM[:SS]\n"
    "  or:  sun-ephemeris --help|--version\n"
    "Prints the Sun's orientation for an instant in UTC, one line with a point as\n"
    "the decimal sign and four decimals.\n"
    "\n"
    "Output:\n"
    "  B0 <degrees> P <degrees> L0 <degrees> CR <rotation>\n"
    "                    the heliographic latitude of the disk's centre, the\n"
    "                    position angle of the north end of the Sun's axis from\n"
    "                    celestial north towards east, the Carrington longitude\n"
    "                    of the disk's centre, and the Carrington rotation number\n"
    "                    with its fraction\n"
    "\n"
    "Exit status:\n"
    "  0  the line was printed; a warning on stderr when ERFA cannot vouch for the\n"
    "     leap seconds of the date (before 1960, or years after its table)\n"
    "  1  the line could not be written\n"
    "  2  a bad option or an instant that does not exist; the usage on stderr\n"
    "\n"
    "Options:\n"
    "  --utc INSTANT     the instant in UTC; the seconds may be left out, and may\n"
    "                    be 60 at the end of a day with a leap second\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n";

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
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "sun-ephemeris", usage))
        return *answered;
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

    const std::string line = "B0 " + fixed4(sun.b0) + " P " + fixed4(sun.p) + " L0 " + fixed4(sun.l0) + " CR " +
                             fixed4(sun.carringtonRotation) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
