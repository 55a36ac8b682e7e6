#pragma once

#include "paint/paper.h"
#include "trace_canvas.h"

#include <string>
#include <vector>

// The legend's lines of the grid for an instant: the texts it draws at the
// legend's size, three times the labels' 8 points.
inline std::vector<std::string> drawnLegend(const PaperDrawing& drawing)
{
    grid::TraceCanvas canvas(8);
    drawing.draw(canvas);
    std::vector<std::string> lines;
    bool legend = false;
    for (const std::string& call : canvas.calls()) {
        if (call.rfind("FontSize ", 0) == 0) {
            legend = call == "FontSize 24";
        } else if (legend && call.rfind("TextOut ", 0) == 0) {
            // "TextOut x y text"
            const std::size_t x = call.find(' ');
            const std::size_t y = call.find(' ', x + 1);
            lines.push_back(call.substr(call.find(' ', y + 1) + 1));
        }
    }
    return lines;
}
