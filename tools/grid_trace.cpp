// grid-trace: draws the grid once on a recording canvas and prints every
// canvas call, one per line, so that any change to the drawing shows as a diff.
// With --utc it draws the grid for that instant instead of the main grid.

#include "date_grid.h"
#include "help_and_version.h"
#include "kresli.h"
#include "rounding.h"
#include "sun_orientation.h"
#include "trace_canvas.h"
#include "units.h"
#include "utc_text.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Reads the command line into a Request, draws either the main grid through kresli or, with --utc,
// the grid for that instant onto a recording TraceCanvas, and prints the recorded calls in order.
// Refusals from parsing and from drawing both go through fail, which prints the reason and the
// usage and gives exit status 2. Before drawing, each path checks that the grid's pixel
// coordinates fit in 32 bits, so a refused grid records no calls. The output is built whole in
// memory and written once; status 1 means the flush failed.
constexpr const char* usage =
    "Usage: grid-trace [--b INDEX] [--radius R] [--print-scale] [--resolution N] [--line-index K] [--font-size S]\n"
    "  or:  grid-trace --utc YYYY-MM-DDTHH:MM[:SS] [--mirror] [--radius R] [--resolution N] [--line-index K] [--font-size S]\n"
    "  or:  grid-trace --help|--version\n"
    "Draws the main window's grid, or with --utc the grid for that instant, once on\n"
    "a canvas that records every call, and prints the calls in their order, so that\n"
    "any change to the drawing shows as a difference between two outputs.\n"
    "\n"
    "Output, one line for each call (pixels and points are whole numbers):\n"
    "  Ellipse <x1> <y1> <x2> <y2>\n"
    "                    the ellipse inscribed in the box from (x1, y1) to (x2, y2)\n"
    "  MoveTo <x> <y>    the pen moves to (x, y) without drawing\n"
    "  LineTo <x> <y>    a line from the pen to (x, y), the end point itself not\n"
    "                    drawn; the pen is then at (x, y)\n"
    "  TextOut <x> <y> <text>\n"
    "                    the text, UTF-8, with the top left corner of its cell at\n"
    "                    (x, y)\n"
    "  PenWidth <w>      the lines from here on are w pixels wide (0: one pixel)\n"
    "  FontSize <s>      the texts from here on are s points high\n"
    "\n"
    "Exit status:\n"
    "  0  the calls were printed\n"
    "  1  they could not be written\n"
    "  2  a bad option, a value out of range or a grid too large for 32-bit\n"
    "     pixels; the usage on stderr\n"
    "\n"
    "Options:\n"
    "  --b INDEX         B radio group index, 0 to 7 (default 0)\n"
    "  --radius R        disk radius in pixels (default 500; with --utc at least 1)\n"
    "  --print-scale     print-scale metrics (default: screen scale)\n"
    "  --resolution N    dots per inch for print scale (default 600)\n"
    "  --line-index K    line-width box index, -1 to 9 (default 2)\n"
    "  --font-size S     canvas font size at entry, in points (default 8)\n"
    "  --utc INSTANT     the grid for that instant in UTC, always at print scale;\n"
    "                    not with --b or --print-scale\n"
    "  --mirror          with --utc: a projection, east and west swapped\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n";

// What the command line asks for.
struct Request {
    // Options fill in the radius, the resolution and the print-scale flag; every other field keeps
    // DrawingState's default.
    grid::DrawingState state;
    int bIndex = 0;
    int lineIndex = 2;
    int fontSize = 8;
    // Set whenever the option appears, even as "--b 0", so that traceDateGrid can refuse it
    // alongside --utc.
    bool bGiven = false;
    bool printScaleGiven = false;
    // Kept as raw text until traceDateGrid parses it; its presence alone picks the grid for an
    // instant.
    std::optional<std::string> utc;
    // Only the --utc path uses it; traceKresli refuses it.
    bool mirror = false;
};

// A refused command line: what is wrong with it.
struct Refusal {
    std::string what;
};

std::optional<int> parseInt(std::string_view text, int min, int max)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// Options may repeat, and the last one wins. Option combinations are not checked here; traceKresli
// and traceDateGrid check them.
std::optional<Refusal> parseArguments(int argc, char** argv, Request& r)
{
    constexpr int intMax = 2147483647;
    for (int a = 1; a < argc; ++a) {
        const std::string_view opt = argv[a];
        if (opt == "--print-scale") {
            r.state.printScale = true;
            r.printScaleGiven = true;
            continue;
        }
        if (opt == "--mirror") {
            r.mirror = true;
            continue;
        }
        if (opt == "--utc") {
            if (a + 1 == argc)
                return Refusal{"missing value for --utc"};
            // Taken verbatim, with no check at this point.
            r.utc = argv[++a];
            continue;
        }
        // One row for each integer option, giving its target field and its inclusive range, so
        // that all of them share a single parse path.
        struct Option {
            std::string_view name;
            int* target;
            int min;
            int max;
        };
        // --radius accepts any int, including zero and negative values; -intMax - 1 is the lowest
        // int, written so that it does not overflow. Only the --utc path requires a radius of at
        // least 1.
        const Option options[] = {
            {"--b", &r.bIndex, 0, 7},
            {"--radius", &r.state.radius, -intMax - 1, intMax},
            {"--resolution", &r.state.resolution, 1, intMax},
            {"--line-index", &r.lineIndex, -1, 9},
            {"--font-size", &r.fontSize, 1, 1000},
        };
        // The names are distinct, so at most one row matches.
        const Option* match = nullptr;
        for (const Option& o : options)
            if (o.name == opt)
                match = &o;
        if (!match)
            return Refusal{"unknown option " + std::string(opt)};
        if (a + 1 == argc)
            return Refusal{"missing value for " + std::string(opt)};
        // After the increment, argv[a] is the value, which is why the message below quotes
        // argv[a].
        const std::optional<int> value = parseInt(argv[++a], match->min, match->max);
        if (!value)
            return Refusal{"value out of range for " + std::string(opt) + ": " + argv[a]};
        *match->target = *value;
        // Compares the target pointer, not the name, to recognise --b.
        if (match->target == &r.bIndex)
            r.bGiven = true;
    }
    return std::nullopt;
}

// The main grid, as the window draws it for these selections.
std::optional<Refusal> traceKresli(const Request& r, grid::TraceCanvas& canvas)
{
    if (r.mirror)
        return Refusal{"--mirror needs --utc"};
    // A copy of the request's state, which is const here.
    grid::DrawingState state = r.state;
    // Checked before drawing, so a grid that does not fit leaves the canvas empty.
    if (!grid::fitsPixelRange(state.radius, grid::metricsOf(state)))
        return Refusal{"radius does not fit 32-bit pixel coordinates"};
    grid::kresli(canvas, state, r.bIndex, r.lineIndex);
    return std::nullopt;
}

// The grid for an instant. Its legend gives the diameter that the radius
// stands for at the resolution, to the nearest millimetre.
std::optional<Refusal> traceDateGrid(const Request& r, grid::TraceCanvas& canvas)
{
    if (r.bGiven)
        return Refusal{"--b does not go with --utc: the grid for an instant has its own tilt"};
    if (r.printScaleGiven)
        return Refusal{"--print-scale does not go with --utc: the grid for an instant is always at print scale"};
    // The instant is parsed only now, after the two combination checks.
    const std::optional<ephemeris::UtcInstant> instant = ephemeris::parseUtcInstant(*r.utc);
    if (!instant)
        return Refusal{"not an instant of the form YYYY-MM-DDTHH:MM[:SS]: " + *r.utc};
    const std::int32_t radius = r.state.radius;
    const std::int32_t resolution = r.state.resolution;
    // Checked before the fit, which is then computed only for a positive radius.
    if (radius < 1)
        return Refusal{"the grid for an instant needs a radius of at least 1"};
    // Unlike the main grid's check, this one also depends on the resolution and the font size.
    if (!grid::dateGridFitsPixelRange(radius, resolution, r.fontSize))
        return Refusal{"radius does not fit 32-bit pixel coordinates"};
    ephemeris::SunOrientation sun;
    try {
        // An ephemeris refusal becomes a refusal of the command line with the same exit status 2,
        // not an uncaught exception.
        sun = ephemeris::sunOrientation(*instant);
    } catch (const ephemeris::EphemerisError& e) {
        return Refusal{"refused instant " + *r.utc + ": " + e.what()};
    }
    // The legend's diameter is a 32-bit number of millimetres; a radius at
    // a resolution so low that it stands for more is refused rather than
    // printed wrong.
    const long long diameterMm = grid::Round(2.0L * radius * grid::mmPerInch / resolution);
    // The 2.0L factor makes the product long double, so twice a radius near the int maximum does
    // not overflow before the division.
    if (diameterMm > std::numeric_limits<std::int32_t>::max())
        return Refusal{"the diameter, " + std::to_string(diameterMm) + " mm, does not fit 32 bits"};
    // The line index is shifted by one, so the default index 2 gives width 3 and index -1 gives
    // width 0.
    grid::drawDateGrid(canvas, {{sun.b0, sun.p, sun.l0},
                                ephemeris::utcText(*instant),
                                radius,
                                resolution,
                                r.lineIndex + 1,
                                static_cast<std::int32_t>(diameterMm),
                                r.mirror});
    return std::nullopt;
}

int fail(std::string_view what)
{
    // Every refusal prints the usage after the reason.
    std::cerr << "grid-trace: " << what << '\n' << usage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, "grid-trace", usage))
        return *answered;
    Request request;
    if (const std::optional<Refusal> refused = parseArguments(argc, argv, request))
        return fail(refused->what);

    // The canvas starts at the requested font size, which the drawing may change with FontSize
    // calls.
    grid::TraceCanvas canvas(request.fontSize);
    const std::optional<Refusal> refused =
        request.utc ? traceDateGrid(request, canvas) : traceKresli(request, canvas);
    if (refused)
        return fail(refused->what);
    // The whole output is built first, so it is written in a single call.
    std::string out;
    for (const std::string& call : canvas.calls()) {
        out += call;
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Exit status 1 reports only a failed flush of stdout.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
