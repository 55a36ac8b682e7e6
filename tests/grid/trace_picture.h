#pragma once

// Reads a recorded drawing back into its parts: the outline, the parallels,
// the labelled and half-step meridians, the axis marks and the legend. While
// reading it checks the shape every drawing must have whatever its radius and
// tilt: how many lines and points there are, that each line is one connected
// polyline starting with a zero-length segment, that every tick is centred on
// its point with the given half-length, that labels stand at the given offset
// from their point, and that the pen and font calls come where they belong.

#include "drawing_state.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gridtest {

struct Point {
    long long x;
    long long y;
    friend bool operator==(const Point&, const Point&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }
};

struct Label {
    Point at;
    std::string text;
};

struct GridLine {
    std::vector<Point> points;
    std::optional<Label> label;
};

struct Segment {
    Point from;
    Point to;
};

struct Box {
    long long x1, y1, x2, y2;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Box& b)
    {
        return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
    }
};

struct Picture {
    std::optional<int> mainPen; // set before the outline, in print scale only
    std::optional<int> thinPen; // set between the labelled and the half-step meridians
    Box outline{};
    std::vector<GridLine> parallels;  // top (50) to bottom (-50)
    std::vector<GridLine> meridians;  // -80 to 80; index 8 is the central one
    std::vector<GridLine> halfSteps;  // -85 to 85
    Segment axisTop{};
    Segment axisBottom{};
    int legendFontSize = 0;
    Label legend;
    int finalPen = 0;
    int finalFontSize = 0;
};

struct ReadResult {
    Picture picture;
    std::string error; // empty when the drawing has the expected shape
};

// Reads the calls of a grid::TraceCanvas. printScale says whether the two pen
// widths are expected; the metrics give the tick half-length and the label
// offset.
ReadResult readPicture(const std::vector<std::string>& calls, const grid::Metrics& metrics, bool printScale);

} // namespace gridtest
