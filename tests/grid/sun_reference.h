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

// Which lines a grid draws: every `spacing` degrees, with meridians at
// Carrington longitudes (the disk's centre at l0) when `carrington` is set.
struct LineChoice {
    int spacing = 10;
    bool carrington = false;
    double l0 = 0.0;
    bool ticks = true; // false for the light grid of a sheet to sketch in
};

// A meridian of the grid: its longitude from the central meridian and its
// label (the longitude itself, or its Carrington longitude 0 to 359).
struct ExpectedMeridian {
    double lon;
    int label;
};

// The meridians from east to west within 90 degrees of the central
// meridian; with Carrington longitudes, those whose Carrington longitude is
// a multiple of the spacing.
std::vector<ExpectedMeridian> expectedMeridians(const LineChoice& choice);

// The lines in the order they are drawn: the parallels from 90 - spacing to
// -90 + spacing, each along increasing longitude (with its vertices at whole
// degrees of Carrington longitude for a Carrington grid), then the meridians
// (for a Carrington grid the central meridian first) from east to west, each
// from south to north; lines wholly on the far side are left out. A
// Carrington grid's parallels must all meet the limb (none seen all round).
std::vector<ExpectedLine> expectedLines(const SunReference& sun, const LineChoice& choice = {});

} // namespace gridtest
