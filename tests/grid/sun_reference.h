#pragma once

// What the date grid should draw, worked out apart from the drawing: the
// orthographic view of the Sun built from ERFA's rotation matrices, the
// visible part of every line found by sampling the depth and bisecting for
// the limb, and the vertices and ticks the drawing owes each line.

#include <string>
#include <vector>

namespace gridtest {

struct Exact {
    double x;
    double y;
};

class SunReference {
public:
    // The disk of the given radius centred at (cx, cy) on the canvas.
    SunReference(double b0Deg, double pDeg, bool mirror, double radius, double cx, double cy);

    // Where the heliographic point falls on the canvas, and its depth towards
    // the observer (visible when not negative).
    Exact canvas(double latDeg, double lonDeg) const;
    double depth(double latDeg, double lonDeg) const;
    // The canvas direction of the north end of the Sun's axis.
    Exact axisNorth() const;

    double radius() const { return radius_; }
    Exact centre() const { return {cx_, cy_}; }

private:
    // heliographic unit vector -> (towards the observer, celestial west,
    // celestial north)
    void sky(double latDeg, double lonDeg, double out[3]) const;

    double rm_[3][3];
    double mirror_;
    double radius_;
    double cx_;
    double cy_;
};

struct ExpectedVertex {
    double degrees;  // along the line: longitude on a parallel, latitude on a meridian
    Exact at;
    bool onLimb;     // where the line meets the limb
    bool ticked;
    Exact direction; // of the line's image, for the tick across it
};

struct ExpectedLine {
    std::string name; // "parallel 30", "meridian -40"
    std::vector<ExpectedVertex> vertices;
};

// The lines in the order they are drawn: the parallels from 80 to -80, each
// along increasing longitude, then the meridians from -90 to 90, each from
// south to north; lines wholly on the far side are left out.
std::vector<ExpectedLine> expectedLines(const SunReference& sun);

} // namespace gridtest
