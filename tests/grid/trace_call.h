#pragma once

// One line of grid-trace's output read back: the operation and its numbers,
// and for TextOut the text after its two numbers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridtest {

struct TraceCall {
    std::string op;
    std::vector<long long> args;
    std::string text;
};

// "Op a b ..." or "TextOut x y text", where the text may hold blanks; nothing
// for a line of another shape.
std::optional<TraceCall> parseTraceCall(std::string_view line);

} // namespace gridtest
