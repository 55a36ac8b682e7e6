#pragma once

#include <string_view>

namespace grid {

// The drawing surface the grid is drawn on: the window, a printer page, or a
// recorder. Coordinates are integer device pixels of the surface, x to the
// right and y downwards.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The ellipse inscribed in the box, outlined with the pen and filled with
    // the brush.
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // Sets the current position; draws nothing.
    virtual void MoveTo(int x, int y) = 0;
    // A line with the pen from the current position to (x, y), the end point
    // itself not drawn; the current position moves to (x, y).
    virtual void LineTo(int x, int y) = 0;
    // UTF-8 text with the top-left corner of its cell at (x, y). The cell is
    // first filled with the brush colour, so the text hides what was drawn
    // before it.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Pen width in device pixels; 0 draws one-pixel lines.
    virtual void SetPenWidth(int width) = 0;
    // Font size in points.
    virtual int FontSize() const = 0;
    virtual void SetFontSize(int points) = 0;
};

} // namespace grid
