#pragma once

#include "canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>

// A canvas that draws nothing and keeps the box of the pixels a drawing
// covers, as QtCanvas would draw it on a device of the given vertical
// resolution: lines widened by half their pen's width at each side and end
// (round caps), the ellipse's box with its outline's pen, and text cells
// measured in the font at its current size.
class BoundsCanvas final : public grid::Canvas {
public:
    BoundsCanvas(const QFont& font, int dpiY);

    void Ellipse(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPenWidth(int width) override;
    int FontSize() const override;
    void SetFontSize(int points) override;

    // Empty when nothing has been drawn.
    QRect bounds() const { return bounds_; }

private:
    // A stroke of the current pen through a and b, or around their box.
    void addStroke(QPoint a, QPoint b);
    void applyFont();

    QFont font_;
    QFontMetrics metrics_;
    int dpiY_;
    int fontHeight_;
    int penReach_ = 0; // how far a stroke reaches beyond its centre line
    QPoint position_;
    QRect bounds_;
};
