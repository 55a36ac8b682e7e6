#include "qt_canvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {

// (a × b) / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long n = static_cast<long long>(a) * b;
    long long q = n / c;
    const long long rem = n % c;
    if (2 * std::llabs(rem) >= std::llabs(c))
        q += ((n < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

} // namespace

int QtCanvas::pixelsForPoints(int points, int dpi) { return mulDiv(points, dpi, 72); }
int QtCanvas::pointsForPixels(int pixels, int dpi) { return mulDiv(pixels, 72, dpi); }

QtCanvas::QtCanvas(QPainter& painter, const QColor& brush, const QFont& font)
    : painter_(painter)
    , brush_(brush)
    , font_(font)
    , metrics_(font, painter.device())
    , dpiY_(painter.device()->logicalDpiY())
    , fontHeight_(font.pixelSize())
{
    painter_.setBrush(brush_);
    SetPenWidth(1);
    applyFont();
}

QtCanvas::~QtCanvas() { flushLines(); }

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    flushLines();
    // The box's right and bottom edges lie outside the figure, as for lines,
    // whose end point is not drawn.
    painter_.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QtCanvas::MoveTo(int x, int y) { position_ = {x, y}; }

void QtCanvas::LineTo(int x, int y)
{
    lines_.append(QLine(position_, {x, y}));
    position_ = {x, y};
}

void QtCanvas::TextOut(int x, int y, std::string_view text)
{
    flushLines();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    painter_.fillRect(x, y, metrics_.horizontalAdvance(s), metrics_.height(), brush_);
    painter_.drawText(x, y + metrics_.ascent(), s);
}

void QtCanvas::SetPenWidth(int width)
{
    flushLines();
    // Hairlines stop short of their end point; wide lines get round ends so
    // that the segments of a curve join smoothly.
    const Qt::PenCapStyle cap = width > 1 ? Qt::RoundCap : Qt::FlatCap;
    painter_.setPen(QPen(Qt::black, width, Qt::SolidLine, cap, Qt::RoundJoin));
}

int QtCanvas::FontSize() const { return pointsForPixels(fontHeight_, dpiY_); }

void QtCanvas::SetFontSize(int points)
{
    flushLines();
    fontHeight_ = pixelsForPoints(points, dpiY_);
    applyFont();
}

void QtCanvas::flushLines()
{
    if (lines_.isEmpty())
        return;
    painter_.drawLines(lines_);
    lines_.clear();
}

void QtCanvas::applyFont()
{
    font_.setPixelSize(std::max(1, fontHeight_));
    painter_.setFont(font_);
    metrics_ = QFontMetrics(font_, painter_.device());
}
