/*
 * Records each drawing call as one line of text in calls_, an operation name followed by its
 * integer arguments, and draws nothing. SetFontSize also keeps the size, so FontSize answers with
 * the latest size set.
 */
#include "trace_canvas.h"

namespace grid {

namespace {

std::string line(std::string_view op, std::initializer_list<int> values)
{
    std::string s(op);
    for (int v : values)
        s += ' ' + std::to_string(v);
    return s;
}

} // namespace

void TraceCanvas::Ellipse(int x1, int y1, int x2, int y2) { calls_.push_back(line("Ellipse", {x1, y1, x2, y2})); }
void TraceCanvas::MoveTo(int x, int y) { calls_.push_back(line("MoveTo", {x, y})); }
void TraceCanvas::LineTo(int x, int y) { calls_.push_back(line("LineTo", {x, y})); }

void TraceCanvas::TextOut(int x, int y, std::string_view text)
{
    // The text follows the coordinates unchanged, so a text that contains spaces spans several
    // words of the line.
    calls_.push_back(line("TextOut", {x, y}) + ' ' + std::string(text));
}

void TraceCanvas::SetPenWidth(int width) { calls_.push_back(line("PenWidth", {width})); }

void TraceCanvas::SetFontSize(int points)
{
    fontSize_ = points;
    calls_.push_back(line("FontSize", {points}));
}

} // namespace grid
