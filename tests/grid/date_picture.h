#pragma once

// Reads a recorded date grid back into its parts, in the order the drawing
// makes them: the main pen, the outline, the strokes of the lines and their
// ticks, the degree labels, the thin pen, the two axis marks, the letters N,
// E, S and W, the legend at its own font size, and the pen and font left at
// the end. The strokes are matched to the lines by matchLines.

#include "sun_reference.h"
#include "trace_picture.h"

#include <optional>
#include <string>
#include <vector>

namespace gridtest {

struct Stroke {
    Point from;
    Point to;
};

struct DatePicture {
    int mainPen = 0;
    Box outline{};
    std::vector<Stroke> strokes;
    std::vector<Label> labels;
    int thinPen = 0;
    std::vector<Stroke> axisMarks;
    std::vector<Label> compass;
    int legendFontSize = 0;
    std::vector<Label> legend;
    int finalPen = 0;
    int finalFontSize = 0;
};

struct DateReadResult {
    DatePicture picture;
    std::string error; // empty when the calls come in the drawing's order
};

DateReadResult readDatePicture(const std::vector<std::string>& calls);

// The vertices drawn for one expected line, in the expected line's order.
struct DrawnLine {
    std::vector<Point> vertices;
};

struct MatchResult {
    std::vector<DrawnLine> lines; // one per expected line
    std::string error;            // the first way the strokes fail the expectation
};

// Walks the strokes along the expected lines, each drawn from either end:
// each line starts with a zero-length segment, each further vertex is a segment from the previous
// one, and a ticked vertex is followed by its tick. A vertex must lie within
// maxError pixels of its exact place, and a tick must be centred on its
// vertex, tick pixels long to either side give or take rounding, and
// perpendicular to the line but for rounding.
MatchResult matchLines(const std::vector<Stroke>& strokes, const std::vector<ExpectedLine>& expected, int tick,
                       double maxError);

} // namespace gridtest
