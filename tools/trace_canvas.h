#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace grid {

// A canvas that draws nothing and records every call, in order, as one line
// of text:
//   Ellipse x1 y1 x2 y2 | MoveTo x y | LineTo x y | TextOut x y text
//   PenWidth w | FontSize s          (each time the value is set)
class TraceCanvas : public Canvas {
public:
    explicit TraceCanvas(int fontSize = 8) : fontSize_(fontSize) {}

    void Ellipse(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPenWidth(int width) override;
    int FontSize() const override { return fontSize_; }
    void SetFontSize(int points) override;

    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
    int fontSize_;
};

} // namespace grid
