#include "export/svg_outlines.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// How the generator begins a filled path's data.
constexpr std::string_view outlineStart = R"(<path vector-effect="none" fill-rule="evenodd" d=")";

struct Command {
    char letter; // 'M', 'L' or 'C'
    std::vector<long long> coordinates; // x and y by turns, rounded
};

std::size_t coordinatesOf(char letter)
{
    switch (letter) {
    case 'M':
    case 'L':
        return 2;
    case 'C':
        return 6;
    default:
        return 0;
    }
}

constexpr double largestCoordinate = 1e15;

bool isSeparator(char c) { return c == ' ' || c == ','; }

// The commands of path data such as "M10.5,3 L12,3 C1,2 3,4 5,6", or nothing
// when it has any other command or a malformed number.
std::optional<std::vector<Command>> parse(std::string_view data)
{
    std::vector<Command> commands;
    std::size_t at = 0;
    auto skipSeparators = [&] {
        while (at < data.size() && isSeparator(data[at]))
            ++at;
    };
    skipSeparators();
    while (at < data.size()) {
        const char letter = data[at++];
        const std::size_t count = coordinatesOf(letter);
        if (count == 0)
            return std::nullopt;
        Command command{letter, {}};
        for (std::size_t k = 0; k < count; ++k) {
            skipSeparators();
            double value = 0;
            const auto [end, error] = std::from_chars(data.data() + at, data.data() + data.size(), value);
            // Far beyond any page, and the differences of rounded values
            // must not overflow.
            if (error != std::errc() || !(std::fabs(value) <= largestCoordinate))
                return std::nullopt;
            at = static_cast<std::size_t>(end - data.data());
            command.coordinates.push_back(std::llround(value));
        }
        commands.push_back(std::move(command));
        skipSeparators();
    }
    return commands;
}

// The data in relative whole numbers: each command's points less the point
// the one before ended at, its letter left out where the one before had it.
QByteArray relative(const std::vector<Command>& commands)
{
    QByteArray out;
    long long x = 0;
    long long y = 0;
    char last = 0;
    auto number = [&](long long value) {
        // A minus sign parts a number from the one before; otherwise a blank
        // does where a digit comes before.
        if (value >= 0 && !out.isEmpty() && out.back() >= '0' && out.back() <= '9')
            out.append(' ');
        out.append(QByteArray::number(value));
    };
    for (const Command& c : commands) {
        // The first move stays absolute; a move right after a move would
        // read as a line, so it keeps its letter.
        const char letter = out.isEmpty() ? 'M' : static_cast<char>(c.letter - 'A' + 'a');
        if (letter != last || letter == 'm')
            out.append(letter);
        last = letter;
        const bool absolute = letter == 'M';
        for (std::size_t k = 0; k < c.coordinates.size(); k += 2) {
            number(absolute ? c.coordinates[k] : c.coordinates[k] - x);
            number(absolute ? c.coordinates[k + 1] : c.coordinates[k + 1] - y);
        }
        x = c.coordinates[c.coordinates.size() - 2];
        y = c.coordinates.back();
    }
    return out;
}

} // namespace

QByteArray compactSvgOutlines(const QByteArray& svg)
{
    QByteArray out;
    out.reserve(svg.size());
    const std::string_view text(svg.constData(), static_cast<std::size_t>(svg.size()));
    std::size_t copied = 0;
    for (std::size_t start = text.find(outlineStart); start != std::string_view::npos;
         start = text.find(outlineStart, start)) {
        const std::size_t dataStart = start + outlineStart.size();
        const std::size_t dataEnd = text.find('"', dataStart);
        if (dataEnd == std::string_view::npos)
            break;
        if (const auto commands = parse(text.substr(dataStart, dataEnd - dataStart)); commands && !commands->empty()) {
            out.append(svg.constData() + copied, static_cast<qsizetype>(dataStart - copied));
            out.append(relative(*commands));
            copied = dataEnd;
        }
        start = dataEnd;
    }
    out.append(svg.constData() + copied, static_cast<qsizetype>(text.size() - copied));
    return out;
}
