// grid-trace: draws the grid once on a recording canvas and prints every
// canvas call, one per line, so that any change to the drawing shows as a diff.

#include "kresli.h"
#include "trace_canvas.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr const char* usage =
    "usage: grid-trace [--b INDEX] [--radius R] [--print-scale] [--resolution N]\n"
    "                  [--line-index K] [--font-size S]\n"
    "  --b INDEX         B radio group index, 0 to 7 (default 0)\n"
    "  --radius R        disk radius in pixels (default 500)\n"
    "  --print-scale     print-scale metrics (default: screen scale)\n"
    "  --resolution N    dots per inch for print scale (default 600)\n"
    "  --line-index K    line-width box index, -1 to 9 (default 2)\n"
    "  --font-size S     canvas font size at entry, in points (default 8)\n";

std::optional<int> parseInt(std::string_view text, int min, int max)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

int fail(std::string_view what)
{
    std::cerr << "grid-trace: " << what << '\n' << usage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int intMax = 2147483647;
    grid::DrawingState state;
    int bIndex = 0;
    int lineIndex = 2;
    int fontSize = 8;

    for (int a = 1; a < argc; ++a) {
        const std::string_view opt = argv[a];
        if (opt == "--print-scale") {
            state.printScale = true;
            continue;
        }
        struct Option {
            std::string_view name;
            int* target;
            int min;
            int max;
        };
        const Option options[] = {
            {"--b", &bIndex, 0, 7},
            {"--radius", &state.radius, -intMax - 1, intMax},
            {"--resolution", &state.resolution, 1, intMax},
            {"--line-index", &lineIndex, -1, 9},
            {"--font-size", &fontSize, 1, 1000},
        };
        const Option* match = nullptr;
        for (const Option& o : options)
            if (o.name == opt)
                match = &o;
        if (!match)
            return fail("unknown option " + std::string(opt));
        if (a + 1 == argc)
            return fail("missing value for " + std::string(opt));
        const std::optional<int> value = parseInt(argv[++a], match->min, match->max);
        if (!value)
            return fail("value out of range for " + std::string(opt) + ": " + argv[a]);
        *match->target = *value;
    }
    if (!grid::fitsPixelRange(state.radius, grid::metricsOf(state)))
        return fail("radius does not fit 32-bit pixel coordinates");

    grid::TraceCanvas canvas(fontSize);
    grid::kresli(canvas, state, bIndex, lineIndex);
    std::string out;
    for (const std::string& call : canvas.calls()) {
        out += call;
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
