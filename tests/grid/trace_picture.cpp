/*
 * Reader moves one cursor through the recorded calls, and readPicture asks it for each expected
 * call in drawing order, building the Picture as it goes. The first mismatch is written once into
 * the caller's error string, with the call's index and text. After that every take returns
 * nothing, so the reading stops short and the picture keeps only what came before the failure.
 */
#include "trace_picture.h"

#include "trace_call.h"

#include <sstream>
#include <string_view>

namespace gridtest {

namespace {

// Holds references to the calls and to the caller's error string, so both must outlive it; a
// non-empty error is its only failure state.
class Reader {
public:
    Reader(const std::vector<std::string>& calls, std::string& error) : calls_(calls), error_(error) {}

    bool failed() const { return !error_.empty(); }
    bool atEnd() const { return pos_ == calls_.size(); }

    // Takes the next call if it is `op` with `arity` numbers; otherwise notes
    // what was expected where.
    std::optional<TraceCall> take(std::string_view op, std::size_t arity, const std::string& where)
    {
        // Once an error is set nothing more is taken, so one failure ends all later reading
        // without each caller checking.
        if (failed())
            return std::nullopt;
        if (atEnd()) {
            fail(where, "expected " + std::string(op) + ", found the end of the drawing");
            return std::nullopt;
        }
        std::optional<TraceCall> call = parseTraceCall(calls_[pos_]);
        if (!call || call->op != op || call->args.size() != arity) {
            fail(where, "expected " + std::string(op));
            return std::nullopt;
        }
        ++pos_;
        return call;
    }

    std::optional<Point> takePoint(std::string_view op, const std::string& where)
    {
        const auto call = take(op, 2, where);
        if (!call)
            return std::nullopt;
        return Point{call->args[0], call->args[1]};
    }

    // The next call must be `op` at exactly this point.
    void expectPoint(std::string_view op, Point p, const std::string& where)
    {
        const auto got = takePoint(op, where);
        if (got && *got != p) {
            // Steps back so the message quotes the call that was at the wrong point, not the one
            // after it.
            --pos_;
            fail(where, "expected " + std::string(op) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
        }
    }

    void fail(const std::string& where, const std::string& what)
    {
        // Only the first failure is recorded.
        if (failed())
            return;
        std::ostringstream s;
        s << "call " << pos_ << " (\"" << (atEnd() ? std::string("<end>") : calls_[pos_]) << "\"), " << where
          << ": " << what;
        error_ = s.str();
    }

private:
    const std::vector<std::string>& calls_;
    std::string& error_;
    std::size_t pos_ = 0;
};

// What readLine must find for one line; tick is a half-length, so each tick spans from the point
// minus tick to the point plus tick.
struct LineShape {
    const char* kind;
    int index;        // which line of its kind
    int points;
    int labelAt;      // point index whose label precedes it, or -1
    Point labelShift; // label position minus the labelled point
    bool ticks;       // a tick at every point but the first and last
    bool tickAcross;  // ticks vertical (across a parallel) rather than horizontal
    bool tickAtEnds;
    long long tick;
};

GridLine readLine(Reader& in, const LineShape& s)
{
    GridLine line;
    Point prev{};
    std::optional<Label> label;
    for (int k = 0; k < s.points && !in.failed(); ++k) {
        const std::string where =
            std::string(s.kind) + " " + std::to_string(s.index) + ", point " + std::to_string(k);
        // The label's TextOut is read before the point's segments, but it can only be checked once
        // the point is known.
        if (k == s.labelAt) {
            const auto call = in.take("TextOut", 2, where + " label");
            if (!call)
                break;
            label = Label{{call->args[0], call->args[1]}, call->text};
        }
        // Each segment starts where the previous one ended; the first is a
        // zero-length segment at the line's first point.
        const auto from = in.takePoint("MoveTo", where + " segment");
        const auto to = in.takePoint("LineTo", where + " segment");
        if (!from || !to)
            break;
        if (k == 0 && *from != *to)
            in.fail(where, "the first segment must start at the line's first point");
        if (k > 0 && *from != prev)
            in.fail(where, "the segment must start at the previous point");
        // The next segment must begin exactly at this segment's end.
        prev = *to;
        line.points.push_back(*to);
        if (k == s.labelAt && label) {
            const Point expected{to->x + s.labelShift.x, to->y + s.labelShift.y};
            if (label->at != expected)
                in.fail(where, "label not at its offset from the point");
            line.label = label;
        }
        // With tickAtEnds off, a 121-point meridian ticks points 1 to 119; a parallel with it on
        // ticks all 180.
        const bool tick = s.ticks && (s.tickAtEnds || (k > 0 && k < s.points - 1));
        if (tick) {
            if (s.tickAcross) {
                in.expectPoint("MoveTo", {to->x, to->y - s.tick}, where + " tick");
                in.expectPoint("LineTo", {to->x, to->y + s.tick}, where + " tick");
            } else {
                in.expectPoint("MoveTo", {to->x - s.tick, to->y}, where + " tick");
                in.expectPoint("LineTo", {to->x + s.tick, to->y}, where + " tick");
            }
        }
    }
    return line;
}

} // namespace

ReadResult readPicture(const std::vector<std::string>& calls, const grid::Metrics& m, bool printScale)
{
    ReadResult result;
    Picture& pic = result.picture;
    Reader in(calls, result.error);

    if (printScale) {
        if (const auto c = in.take("PenWidth", 1, "main pen before the outline"))
            pic.mainPen = static_cast<int>(c->args[0]);
    }
    if (const auto c = in.take("Ellipse", 4, "outline"))
        pic.outline = {c->args[0], c->args[1], c->args[2], c->args[3]};

    // Eleven parallels of 180 points, each ticked at every point, with its label read before point
    // 90 at (off, off) from that point.
    for (int i = 0; i < 11 && !in.failed(); ++i)
        pic.parallels.push_back(readLine(in, {"parallel", i, 180, 90, {m.off, m.off}, true, true, true, m.tick}));

    for (int i = 0; i < 17 && !in.failed(); ++i) {
        // i from 0 to 16 gives longitudes -80 to 80 in steps of ten. The central one (i = 8) has
        // no label. Otherwise the label comes before point 60: i = 3 gives -50 with its label at
        // (x + off, y + off), and i = 12 gives 40 with its label at (x - 3·off, y + off).
        const int longitude = 10 * (i - 8);
        const int labelAt = longitude == 0 ? -1 : 60;
        const Point shift = longitude < 0 ? Point{m.off, m.off} : Point{-3LL * m.off, m.off};
        pic.meridians.push_back(readLine(in, {"meridian", i, 121, labelAt, shift, true, false, false, m.tick}));
    }

    if (printScale) {
        if (const auto c = in.take("PenWidth", 1, "thin pen after the labelled meridians"))
            pic.thinPen = static_cast<int>(c->args[0]);
    }

    for (int i = 0; i < 18 && !in.failed(); ++i)
        pic.halfSteps.push_back(readLine(in, {"half-step meridian", i, 121, -1, {}, false, false, false, m.tick}));

    // Each axis mark is one MoveTo and LineTo pair; if either call is missing, the segment keeps
    // its zero default.
    const auto axis = [&](Segment& s, const char* where) {
        const auto from = in.takePoint("MoveTo", where);
        const auto to = in.takePoint("LineTo", where);
        if (from && to)
            s = {*from, *to};
    };
    axis(pic.axisTop, "top axis mark");
    axis(pic.axisBottom, "bottom axis mark");

    if (const auto c = in.take("FontSize", 1, "legend font"))
        pic.legendFontSize = static_cast<int>(c->args[0]);
    if (const auto c = in.take("TextOut", 2, "legend"))
        pic.legend = {{c->args[0], c->args[1]}, c->text};
    if (const auto c = in.take("PenWidth", 1, "pen width after drawing"))
        pic.finalPen = static_cast<int>(c->args[0]);
    if (const auto c = in.take("FontSize", 1, "font size after drawing"))
        pic.finalFontSize = static_cast<int>(c->args[0]);
    // Any call left over after the last expected step fails the drawing.
    if (!in.failed() && !in.atEnd())
        in.fail("end", "calls after the drawing's last step");
    return result;
}

} // namespace gridtest
