// sun-ephemeris: prints the Sun's orientation (B0, P, L0 and the Carrington
// rotation number) for an instant in UTC, one line with a point as the
// decimal sign, for scripts and for checking the window's values; with
// --rotate, where a feature seen at that instant lies at another after the
// Sun's differential rotation.

#include "differential_rotation.h"
#include "fixed_text.h"
#include "help_and_version.h"
#include "sun_orientation.h"
#include "utc_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "Usage: sun-ephemeris --utc YYYY-MM-DDTHH:MM[:SS]\n"
    "  or:  sun-ephemeris --utc T1 --rotate LAT,CMD --to T2 [--law NAME]\n"
    "  or:  sun-ephemeris --help|--version\n"
    "Prints the Sun's orientation for an instant in UTC, or where a feature seen\n"
    "at that instant lies at another after the Sun's differential rotation; one\n"
    "line with a point as the decimal sign and four decimals.\n"
    "\n"
    "Output:\n"
    "  B0 <degrees> P <degrees> L0 <degrees> CR <rotation>\n"
    "                    the heliographic latitude of the disk's centre, the\n"
    "                    position angle of the north end of the Sun's axis from\n"
    "                    celestial north towards east, the Carrington longitude\n"
    "                    of the disk's centre, and the Carrington rotation number\n"
    "                    with its fraction\n"
    "  ROTATED LAT <degrees> CMD <degrees> CARR <degrees> VISIBLE yes|no\n"
    "                    with --rotate: the feature's latitude, its longitude from\n"
    "                    the central meridian (west positive) and its Carrington\n"
    "                    longitude at T2, and whether it lies on the hemisphere\n"
    "                    seen from the Earth then\n"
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
    "  --rotate LAT,CMD  a feature's heliographic latitude (-90 to 90) and\n"
    "                    longitude from the central meridian (-180 to 180, west\n"
    "                    positive) at the instant of --utc, degrees\n"
    "  --to INSTANT      the instant in UTC to rotate the feature to\n"
    "  --law NAME        the rotation rate: newton-nunn (the default, sunspots),\n"
    "                    howard, snodgrass, allen or rigid\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n";

int fail(std::string_view what)
{
    std::cerr << "sun-ephemeris: " << what << '\n' << usage;
    return 2;
}

// The warning for an instant given as `text` whose date ERFA cannot vouch
// for; the values are printed all the same.
void warnOfDubiousDate(std::string_view text)
{
    std::cerr << "sun-ephemeris: warning: ERFA cannot vouch for the leap seconds or the Earth ephemeris of " << text
              << "; a missing leap second moves L0 by 0.0002 degree\n";
}

// A latitude and a longitude from the central meridian as --rotate takes
// them: two decimal numbers (a point as the decimal sign, whatever the
// locale) with a comma between them, each finite and within its range.
struct SurfacePoint {
    double lat = 0.0;
    double cmd = 0.0;
};

std::optional<double> decimalNumber(std::string_view text)
{
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<SurfacePoint> parseSurfacePoint(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<double> lat = decimalNumber(text.substr(0, comma));
    const std::optional<double> cmd = decimalNumber(text.substr(comma + 1));
    if (!lat || !cmd || std::fabs(*lat) > 90.0 || std::fabs(*cmd) > 180.0)
        return std::nullopt;
    return SurfacePoint{*lat, *cmd};
}

// The Sun's frame at an instant given on the command line, warning of a
// date ERFA cannot vouch for; nothing (with the reason on stderr) for a
// text that is not an instant.
std::optional<ephemeris::SunFrame> frameAt(std::string_view option, std::string_view text)
{
    const std::optional<ephemeris::UtcInstant> instant = ephemeris::parseUtcInstant(text);
    if (!instant) {
        fail(std::string(option) + " is not an instant of the form YYYY-MM-DDTHH:MM[:SS]: " + std::string(text));
        return std::nullopt;
    }
    ephemeris::SunFrame frame;
    try {
        frame = ephemeris::sunFrame(*instant);
    } catch (const ephemeris::EphemerisError& e) {
        fail("refused instant " + std::string(text) + ": " + e.what());
        return std::nullopt;
    }
    if (frame.dubiousYear)
        warnOfDubiousDate(text);
    return frame;
}

// sun-ephemeris --utc T1 --rotate LAT,CMD --to T2 [--law NAME], the options
// in any order, each once.
int rotate(int argc, char** argv)
{
    std::optional<std::string_view> from, point, to, lawName;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        std::optional<std::string_view>* slot = option == "--utc"      ? &from
                                                : option == "--rotate" ? &point
                                                : option == "--to"     ? &to
                                                : option == "--law"    ? &lawName
                                                                       : nullptr;
        if (!slot)
            return fail("unknown option " + std::string(option));
        if (*slot)
            return fail(std::string(option) + " is given twice");
        if (i + 1 >= argc)
            return fail(std::string(option) + " needs a value");
        *slot = argv[i + 1];
    }
    if (!from || !point || !to)
        return fail("--utc, --rotate and --to are all needed");
    const std::optional<SurfacePoint> feature = parseSurfacePoint(*point);
    if (!feature)
        return fail("--rotate needs LAT,CMD: a latitude of -90 to 90 and a longitude of -180 to 180 degrees, "
                    "with a point as the decimal sign: " + std::string(*point));
    const std::optional<ephemeris::RotationLaw> law =
        lawName ? ephemeris::rotationLawNamed(*lawName) : ephemeris::RotationLaw::NewtonNunn;
    if (!law)
        return fail("unknown law " + std::string(*lawName));
    const std::optional<ephemeris::SunFrame> t1 = frameAt("--utc", *from);
    if (!t1)
        return 2;
    const std::optional<ephemeris::SunFrame> t2 = frameAt("--to", *to);
    if (!t2)
        return 2;

    const ephemeris::RotatedFeature rotated = *ephemeris::rotateFeature(*t1, feature->lat, feature->cmd, *t2, *law);
    using measure::angleDecimals;
    const std::string line = "ROTATED LAT " + measure::fixedText(rotated.latDeg, angleDecimals) + " CMD " +
                             measure::fixedText(rotated.cmdDeg, angleDecimals) + " CARR " +
                             measure::fixedAngle360(rotated.carringtonDeg, angleDecimals) + " VISIBLE " +
                             (rotated.visible ? "yes" : "no") + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "sun-ephemeris", usage))
        return *answered;
    if (argc > 3)
        return rotate(argc, argv);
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
        warnOfDubiousDate(argv[2]);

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
