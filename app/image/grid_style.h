#pragma once

#include "grid_lines.h"

#include <QColor>

// How the grid over a picture is drawn: which lines (their spacing and
// longitudes, shared with the window "Síť pro datum" and the sheets), their
// colour, opacity and width. The default is light enough that a sunspot of
// 3 pixels under a line still shows through it.
struct GridStyle {
    grid::GridLines lines;
    QColor colour = QColor(80, 230, 255);
    int opacityPercent = 40;
    int lineWidth = 1; // window pixels; the equator and the central meridian one more
};

inline constexpr int minGridOpacity = 10;
inline constexpr int maxGridOpacity = 100;
inline constexpr int minGridLineWidth = 1;
inline constexpr int maxGridLineWidth = 4;

bool operator==(const GridStyle& a, const GridStyle& b);

// The style remembered from an earlier run in the file of the windows'
// choices (observation/observation_settings.h), each value that is missing
// or out of its range taken from the default.
GridStyle rememberedGridStyle();

// Remembers a style for the next runs; a file that cannot be written only
// means it is not remembered.
void rememberGridStyle(const GridStyle& style);
