#include "export/svg_lines.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view polylineStart = R"(<polyline fill="none" vector-effect="none" points=")";
constexpr std::string_view polylineEnd = R"(" />)";
constexpr std::string_view pathStart = R"(<path fill="none" vector-effect="none" d=")";
constexpr std::string_view pathEnd = R"("/>)";

struct Segment {
    long long x1, y1, x2, y2;
};

// Reads a whole number followed by the given character from the front of the
// text, and drops both.
bool readNumber(std::string_view& text, char follower, long long& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || *end != follower)
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

// The segment of a line such as
// <polyline fill="none" vector-effect="none" points="10080,1727 10080,1793 " />
std::optional<Segment> segmentOf(std::string_view line)
{
    if (!line.starts_with(polylineStart) || !line.ends_with(polylineEnd))
        return std::nullopt;
    line.remove_prefix(polylineStart.size());
    line.remove_suffix(polylineEnd.size());
    // Each point is followed by a blank.
    Segment s{};
    if (readNumber(line, ',', s.x1) && readNumber(line, ' ', s.y1) && readNumber(line, ',', s.x2) &&
        readNumber(line, ' ', s.y2) && line.empty())
        return s;
    return std::nullopt;
}

// Path data of the segments: each a subpath of its own, moved to relative to
// where the one before ended.
class PathData {
public:
    void add(const Segment& s)
    {
        if (empty()) {
            command('M', s.x1, s.y1);
        } else {
            command('m', s.x1 - x_, s.y1 - y_);
        }
        const long long dx = s.x2 - s.x1;
        const long long dy = s.y2 - s.y1;
        if (dy == 0 && dx != 0)
            command('h', dx);
        else if (dx == 0 && dy != 0)
            command('v', dy);
        else
            command('l', dx, dy);
        x_ = s.x2;
        y_ = s.y2;
    }

    bool empty() const { return data_.isEmpty(); }

    // Appends the path element and starts anew.
    void flushTo(QByteArray& out)
    {
        if (empty())
            return;
        out.append(pathStart.data(), static_cast<qsizetype>(pathStart.size()));
        out.append(data_);
        out.append(pathEnd.data(), static_cast<qsizetype>(pathEnd.size()));
        out.append('\n');
        data_.clear();
    }

private:
    template <class... Numbers>
    void command(char letter, Numbers... numbers)
    {
        data_.append(letter);
        (number(numbers), ...);
    }

    // A minus sign parts a number from the one before; otherwise a blank
    // does where a digit comes before.
    void number(long long value)
    {
        if (value >= 0 && !data_.isEmpty() && data_.back() >= '0' && data_.back() <= '9')
            data_.append(' ');
        data_.append(QByteArray::number(value));
    }

    QByteArray data_;
    long long x_ = 0;
    long long y_ = 0;
};

} // namespace

QByteArray joinSvgLines(const QByteArray& svg)
{
    QByteArray out;
    out.reserve(svg.size() / 4);
    PathData path;
    const std::string_view text(svg.constData(), static_cast<size_t>(svg.size()));
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        const std::string_view line = text.substr(start, end - start);
        const std::string_view content = line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
        if (const auto segment = segmentOf(content)) {
            path.add(*segment);
        } else {
            path.flushTo(out);
            out.append(line.data(), static_cast<qsizetype>(line.size()));
        }
        start = end;
    }
    path.flushTo(out);
    return out;
}
