#pragma once

#include "date_grid.h"
#include "paint/paper.h"

#include <cstdint>
#include <string>

// What the grid for an instant shows besides its size: the Sun's
// orientation at the instant, the instant as the legend gives it, the line
// width, the view, the grid's lines and whether it is a plain disk.
struct DateGridSubject {
    grid::SunView sun;
    std::string instantText; // as the legend gives it, e.g. "6. 3. 2026 0:00 UT"
    std::int32_t lineFactor; // 0 to 10, as the main grid's line-width box gives it
    bool mirror;             // a projection rather than the direct view
    grid::GridLines lines = {};
    grid::DateGridContent content = grid::DateGridContent::Grid;
};

// The smallest diameter the grid for an instant is drawn with.
inline constexpr std::int32_t smallestDateGridDiameterMm = 1;

// Throws CommandError unless a disk of this diameter can be drawn at the
// resolution: at least smallestDateGridDiameterMm across, and with every
// pixel coordinate within 32 bits.
void checkDateGridDiameter(std::int32_t diameterMm, std::int32_t resolution);

// The grid for an instant laid out for paper of a resolution, with the disk
// of the given diameter at true size; throws as checkDateGridDiameter does.
PaperDrawing dateGridOnPaper(const DateGridSubject& subject, std::int32_t diameterMm, std::int32_t resolution);
