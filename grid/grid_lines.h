#pragma once

// Which parallels and meridians a grid of heliographic latitude and
// longitude draws, and which longitudes its meridians are labelled with:
// the choices the grid over a picture, the grid for an instant and its
// sheets share.

#include <array>
#include <vector>

namespace grid {

// How far apart the parallels and the meridians lie, degrees: each divides
// 90, so that the equator and the central meridian are lines of the grid.
inline constexpr std::array<int, 4> lineSpacings{5, 10, 15, 30};
inline constexpr int defaultLineSpacing = 10;

enum class Longitudes {
    // Heliographic (Stonyhurst): meridians at whole multiples of the
    // spacing from the central meridian, labelled with that longitude,
    // positive towards the west limb.
    FromCentralMeridian,
    // Carrington: meridians at whole multiples of the spacing of Carrington
    // longitude, fixed on the rotating Sun, labelled 0 to 359, so that a
    // group coming back after a rotation stands at its old label.
    Carrington,
};

struct GridLines {
    int spacingDeg = defaultLineSpacing; // one of lineSpacings
    Longitudes longitudes = Longitudes::FromCentralMeridian;
};

// A meridian of a grid: its longitude from the central meridian, -90 to 90,
// and the degrees it is labelled with.
struct GridMeridian {
    double fromCentralDeg;
    int label;
};

// The meridians of a grid that lie within 90 degrees of the central
// meridian, from east to west, for a disk whose centre has the Carrington
// longitude l0Deg (0 to 360; used for Carrington longitudes only). A
// Carrington meridian's longitude from the central meridian is computed as
// label - l0 in long double, brought into -180 to 180.
std::vector<GridMeridian> meridians(const GridLines& lines, double l0Deg);

// Whether `degrees` is one of lineSpacings.
bool isLineSpacing(int degrees);

} // namespace grid
