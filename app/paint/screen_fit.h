#pragma once

#include "paint/paper.h"

#include <QRect>
#include <QSize>

#include <cstdint>

// A drawing laid out for paper, shown whole on a screen: the resolution it
// is laid out for, and the pixels it covers then (drawingBounds: a window
// shows the drawing without its scale bar).
struct ScreenFit {
    std::int32_t resolution = 0;
    QRect bounds;
};

// The lowest resolution a drawing is shown at, however small the area.
inline constexpr std::int32_t smallestScreenResolution = 10;

// The highest resolution, from smallestScreenResolution up, at which the
// layout's drawing fits an area of the given size, measured as on paper of
// that resolution; the smallest when none fits. A resolution the layout
// refuses (a disk too large to draw) counts as not fitting. The drawing's
// size grows with the resolution, all but the rounding of its text cells,
// so a bisection finds it.
ScreenFit fitToScreen(const PaperLayout& layout, QSize area);
