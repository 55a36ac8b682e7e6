#pragma once

#include "canvas.h"

#include <QRect>

#include <cstdint>
#include <functional>

class QPainter;

// A drawing laid out at print scale for one device resolution: what a print
// or a saved file puts on paper, drawn from the corner of the printable area.
// The window that makes it has read its diameter and checked that the drawing
// fits the device's pixel coordinates; drawing it changes nothing in the
// window.
struct PaperDrawing {
    std::int32_t diameterMm = 0; // the disk's diameter on paper
    std::function<void(grid::Canvas&)> draw;
};

// Lays a window's drawing out for a device of the given dots per inch.
// Throws CommandError when it cannot (a diameter that cannot be read, or one
// too large to draw at that resolution); nothing has been started then.
using PaperLayout = std::function<PaperDrawing(std::int32_t resolution)>;

// Draws on an active painter with the paper's white brush and its font of 8
// points at the device's vertical resolution.
void drawOnPaper(QPainter& painter, const PaperDrawing& drawing);

// The pixels that the drawing covers on a device of the given resolution
// (both axes): its lines with their pens' widths, the disk, and the text
// cells in the paper's font.
QRect paperBounds(const PaperDrawing& drawing, int dpi);
