/*
 * Works out the box a drawing would cover without painting anything: each line, ellipse and text
 * call joins its own box into bounds_. The pen width and font size are state that later calls
 * read, so they must be set before the strokes or text they are meant for.
 */
#include "paint/bounds_canvas.h"

#include "paint/qt_canvas.h"

#include <QString>

#include <algorithm>

BoundsCanvas::BoundsCanvas(const QFont& font, int dpiY)
    : font_(font)
    , metrics_(font)
    , dpiY_(dpiY)
    , fontHeight_(font.pixelSize())
{
    // Builds the metrics from fontHeight_, clamped to at least one pixel, so that a font sized in
    // points, whose pixelSize is -1, still measures text.
    applyFont();
}

void BoundsCanvas::addStroke(QPoint a, QPoint b)
{
    // For example, with a=(10,5), b=(2,8) and a reach of 2, the box runs from (0,3) to (12,10),
    // both corners included.
    const QPoint topLeft(std::min(a.x(), b.x()) - penReach_, std::min(a.y(), b.y()) - penReach_);
    const QPoint bottomRight(std::max(a.x(), b.x()) + penReach_, std::max(a.y(), b.y()) + penReach_);
    bounds_ |= QRect(topLeft, bottomRight);
}

void BoundsCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    // The outline runs through x1 to x2 - 1 and y1 to y2 - 1.
    addStroke({x1, y1}, {x2 - 1, y2 - 1});
}

void BoundsCanvas::MoveTo(int x, int y) { position_ = {x, y}; }

void BoundsCanvas::LineTo(int x, int y)
{
    addStroke(position_, {x, y});
    position_ = {x, y};
}

void BoundsCanvas::TextOut(int x, int y, std::string_view text)
{
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The text's box has (x,y) as its top-left corner, is as wide as the string's advance and is
    // one line of the font high.
    bounds_ |= QRect(x, y, metrics_.horizontalAdvance(s), metrics_.height());
}

// A one-pixel line covers its own pixels; a wider one half its width, rounded
// up, to either side.
void BoundsCanvas::SetPenWidth(int width) { penReach_ = width > 1 ? (width + 1) / 2 : 0; }

int BoundsCanvas::FontSize() const { return QtCanvas::pointsForPixels(fontHeight_, dpiY_); }

void BoundsCanvas::SetFontSize(int points)
{
    fontHeight_ = QtCanvas::pixelsForPoints(points, dpiY_);
    applyFont();
}

void BoundsCanvas::applyFont()
{
    font_.setPixelSize(std::max(1, fontHeight_));
    metrics_ = QFontMetrics(font_);
}
