/*
 * Splits one trace line at its first blank into the operation and a run of blank-separated
 * integers read with std::from_chars. TextOut reads only two numbers and keeps everything after
 * them, blanks included, as its text.
 */
#include "trace_call.h"

#include <charconv>

namespace gridtest {

std::optional<TraceCall> parseTraceCall(std::string_view line)
{
    TraceCall call;
    const auto opEnd = line.find(' ');
    call.op = std::string(line.substr(0, opEnd));
    if (opEnd == std::string_view::npos)
        return call;
    std::string_view rest = line.substr(opEnd + 1);
    // npos as the limit lets every other operation take any count of numbers.
    const std::size_t numbers = call.op == "TextOut" ? 2 : std::string_view::npos;
    while (!rest.empty() && call.args.size() < numbers) {
        long long v = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        if (ec != std::errc())
            return std::nullopt;
        call.args.push_back(v);
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        if (rest.empty())
            break;
        if (rest.front() != ' ')
            return std::nullopt;
        rest.remove_prefix(1);
    }
    if (call.op == "TextOut")
        call.text = std::string(rest);
    else if (!rest.empty())
        return std::nullopt;
    return call;
}

} // namespace gridtest
