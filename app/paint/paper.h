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
    // Whether the sheet carries, below the drawing, the scale bar with its
    // length and the disk's diameter (see scale_bar.h), by which a ruler
    // tells at once whether it came out at 100 %. Saved files always do.
    bool scaleBar = true;
};

// Lays a window's drawing out for a device of the given dots per inch.
// Throws CommandError when it cannot (a diameter that cannot be read, or one
// too large to draw at that resolution); nothing has been started then.
using PaperLayout = std::function<PaperDrawing(std::int32_t resolution)>;

// What lies under the drawing: white paper, which the disk and the labels'
// cells are filled with so that they hide what is drawn before them, or
// nothing, so that the drawing can be laid over a picture such as a scanned
// sketch and only its lines and texts cover it.
enum class PaperBackground { White, Transparent };

// Draws on an active painter, with the paper's font of 8 points at the
// device's vertical resolution, the drawing and, when it has one, its scale
// bar.
void drawOnPaper(QPainter& painter, const PaperDrawing& drawing,
                 PaperBackground background = PaperBackground::White);

// The pixels that drawOnPaper covers on a device of the given resolution
// (both axes): the drawing's lines with their pens' widths, the disk, the
// text cells in the paper's font, and the scale bar with its caption.
QRect paperBounds(const PaperDrawing& drawing, int dpi);

// The same for the drawing alone, without its scale bar: what a window shows
// of it.
QRect drawingBounds(const PaperDrawing& drawing, int dpi);
