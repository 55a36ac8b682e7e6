/*
 * Reads a recorded grid trace back into a DatePicture and checks drawn strokes against the lines a
 * projection expects. Reader walks the parsed calls with one cursor and keeps the first error, so
 * readDatePicture can ask for each part of the drawing in its fixed order and get one message
 * naming where the trace first departed from it. matchLines then consumes the picture's strokes
 * line by line, vertex by vertex and tick by tick, and fails on the first stroke out of place or
 * further than maxError from its vertex.
 */
#include "date_picture.h"

#include "trace_call.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

namespace gridtest {

namespace {

// A line that is no call of the trace's shape stands in as a call that no
// step of the reader expects.
TraceCall parseCall(const std::string& line)
{
    return parseTraceCall(line).value_or(TraceCall{"unreadable: " + line, {}, {}});
}

// Once error_ is set it stays, and every later take, number, stroke or texts call yields nothing,
// so only the first mismatch is reported.
class Reader {
public:
    explicit Reader(const std::vector<std::string>& calls)
    {
        for (const std::string& c : calls)
            calls_.push_back(parseCall(c));
    }

    const std::string& error() const { return error_; }

    bool next(std::string_view op) const { return error_.empty() && pos_ < calls_.size() && calls_[pos_].op == op; }

    std::optional<TraceCall> take(std::string_view op, std::size_t arity, std::string_view what)
    {
        if (!error_.empty())
            return std::nullopt;
        // A call with the right op but the wrong number of arguments fails just like a wrong op.
        if (pos_ == calls_.size() || calls_[pos_].op != op || calls_[pos_].args.size() != arity) {
            std::ostringstream os;
            os << "call " << pos_ << ": expected " << op << " (" << what << ")";
            if (pos_ < calls_.size())
                os << ", found " << calls_[pos_].op;
            error_ = os.str();
            return std::nullopt;
        }
        return calls_[pos_++];
    }

    int number(std::string_view op, std::string_view what)
    {
        const auto call = take(op, 1, what);
        // On failure the value is 0; the caller sees the failure through error(), not through this
        // value.
        return call ? static_cast<int>(call->args[0]) : 0;
    }

    // Both takes run even if the first fails; the sticky error makes the second a no-op.
    std::optional<Stroke> stroke(std::string_view what)
    {
        const auto from = take("MoveTo", 2, what);
        const auto to = take("LineTo", 2, what);
        if (!from || !to)
            return std::nullopt;
        return Stroke{{from->args[0], from->args[1]}, {to->args[0], to->args[1]}};
    }

    std::vector<Label> texts(std::size_t count, std::string_view what)
    {
        std::vector<Label> out;
        // A count of 0 means as many TextOut calls as follow in a row, possibly none; a positive
        // count demands exactly that many.
        while (out.size() < count || (count == 0 && next("TextOut"))) {
            const auto call = take("TextOut", 2, what);
            if (!call)
                break;
            out.push_back({{call->args[0], call->args[1]}, call->text});
        }
        return out;
    }

    // Without this check, a trace with extra calls after the final FontSize would still read as a
    // whole picture.
    void end()
    {
        if (error_.empty() && pos_ != calls_.size())
            error_ = "call " + std::to_string(pos_) + ": more calls after the drawing's last";
    }

private:
    std::vector<TraceCall> calls_;
    std::size_t pos_ = 0;
    std::string error_;
};

double length(double x, double y) { return std::hypot(x, y); }

std::string describe(const ExpectedLine& line, std::size_t i, const std::string& what)
{
    std::ostringstream os;
    os << line.name << ", vertex " << i << " at " << line.vertices[i].degrees << " degrees: " << what;
    return os.str();
}

} // namespace

DateReadResult readDatePicture(const std::vector<std::string>& calls)
{
    Reader in(calls);
    DatePicture pic;
    // The order of these reads is the order the drawing must have made its calls: main pen,
    // outline, strokes, labels, thin pen, two axis marks, four compass letters, legend font,
    // legend, then the final pen and font.
    pic.mainPen = in.number("PenWidth", "the main pen");
    if (const auto e = in.take("Ellipse", 4, "the outline"))
        pic.outline = {e->args[0], e->args[1], e->args[2], e->args[3]};
    while (in.next("MoveTo"))
        if (const auto s = in.stroke("a line or a tick"))
            pic.strokes.push_back(*s);
    pic.labels = in.texts(0, "a degree label");
    pic.thinPen = in.number("PenWidth", "the thin pen");
    for (int k = 0; k < 2; ++k)
        if (const auto s = in.stroke("an axis mark"))
            pic.axisMarks.push_back(*s);
    pic.compass = in.texts(4, "N, E, S and W");
    pic.legendFontSize = in.number("FontSize", "the legend's font");
    pic.legend = in.texts(0, "the legend");
    pic.finalPen = in.number("PenWidth", "the pen at the end");
    pic.finalFontSize = in.number("FontSize", "the font at the end");
    in.end();
    return {pic, in.error()};
}

// Strokes are matched in order. The first stroke of each line must be a zero-length one at the
// first vertex, each later one runs from the previous drawn vertex, and each ticked vertex is
// followed by its tick stroke.
MatchResult matchLines(const std::vector<Stroke>& strokes, const std::vector<ExpectedLine>& expected, int tick,
                       double maxError)
{
    MatchResult result;
    std::size_t k = 0;
    auto fail = [&](const std::string& what) {
        result.error = what;
        return result;
    };
    for (const ExpectedLine& forwards : expected) {
        // A line may be drawn from either end: the one whose first vertex is
        // nearer its first stroke.
        ExpectedLine line = forwards;
        // For example, if the line's first stroke ends nearer the last expected vertex, the
        // vertices are walked in reverse.
        if (k < strokes.size()) {
            const Exact& first = line.vertices.front().at;
            const Exact& last = line.vertices.back().at;
            const Point p = strokes[k].to;
            if (length(p.x - last.x, p.y - last.y) < length(p.x - first.x, p.y - first.y))
                std::reverse(line.vertices.begin(), line.vertices.end());
        }
        DrawnLine drawn;
        for (std::size_t i = 0; i < line.vertices.size(); ++i) {
            const ExpectedVertex& v = line.vertices[i];
            if (k == strokes.size())
                return fail(describe(line, i, "no more strokes"));
            const Stroke& s = strokes[k++];
            // At i == 0 the stroke must start where it ends, so the line's start is drawn as a
            // single point.
            const Point from = i == 0 ? s.to : drawn.vertices.back();
            if (!(s.from == from))
                return fail(describe(line, i, "the segment does not start at the previous vertex"));
            const double error = length(s.to.x - v.at.x, s.to.y - v.at.y);
            if (error > maxError) {
                std::ostringstream os;
                os << "drawn at " << s.to << ", " << error << " px from (" << v.at.x << ", " << v.at.y << ")";
                return fail(describe(line, i, os.str()));
            }
            drawn.vertices.push_back(s.to);
            if (!v.ticked)
                continue;
            if (k == strokes.size())
                return fail(describe(line, i, "no tick"));
            const Stroke& t = strokes[k++];
            const double hx = static_cast<double>(t.to.x - s.to.x);
            const double hy = static_cast<double>(t.to.y - s.to.y);
            // Rounding each end of a tick moves it by at most half a pixel
            // along each axis.
            const double along = std::fabs(hx * v.direction.x + hy * v.direction.y);
            // The tick's two ends must sum exactly to twice the vertex: vertex (10, 20) with a
            // tick from (7, 16) to (13, 24) passes, and its half is (3, 4), 5 px long.
            if (t.from.x + t.to.x != 2 * s.to.x || t.from.y + t.to.y != 2 * s.to.y)
                return fail(describe(line, i, "the tick is not centred on the vertex"));
            if (std::fabs(length(hx, hy) - tick) > 0.75 || along > 0.75) {
                std::ostringstream os;
                os << "the tick's half (" << hx << ", " << hy << ") is not " << tick
                   << " px across the line's direction (" << v.direction.x << ", " << v.direction.y << ")";
                return fail(describe(line, i, os.str()));
            }
        }
        // A reversed walk is flipped back, so drawn vertices follow the expected line's order.
        if (line.vertices.front().degrees != forwards.vertices.front().degrees)
            std::reverse(drawn.vertices.begin(), drawn.vertices.end());
        result.lines.push_back(std::move(drawn));
    }
    // Every stroke must belong to some expected line; leftovers are counted in the error.
    if (k != strokes.size())
        return fail("strokes beyond the last expected line: " + std::to_string(strokes.size() - k));
    return result;
}

} // namespace gridtest
