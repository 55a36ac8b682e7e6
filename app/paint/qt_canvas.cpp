#include "paint/qt_canvas.h"

#include "paint/lone_lines.h"
#include "paint/paper_text.h"

#include <QPaintDevice>
#include <QPaintEngine>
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

// Whether QPainter draws a one-pixel line in the order from its start to its
// end: along x, the longer axis on a tie, from left to right; along y from
// the top down. It leaves out the last pixel in that order.
bool forwards(QPoint from, QPoint to)
{
    const long long dx = static_cast<long long>(to.x()) - from.x();
    const long long dy = static_cast<long long>(to.y()) - from.y();
    return std::llabs(dx) >= std::llabs(dy) ? dx >= 0 : dy >= 0;
}

} // namespace

int QtCanvas::pixelsForPoints(int points, int dpi) { return mulDiv(points, dpi, 72); }
int QtCanvas::pointsForPixels(int pixels, int dpi) { return mulDiv(pixels, 72, dpi); }

QtCanvas::QtCanvas(QPainter& painter, const QColor& brush, const QFont& font)
    : QtCanvas(painter, brush, font, painter.device()->logicalDpiY())
{
}

QtCanvas::QtCanvas(QPainter& painter, const QColor& brush, const QFont& font, int dpiY)
    : painter_(painter)
    , brush_(brush)
    , font_(font)
    , metrics_(font, painter.device())
    , dpiY_(dpiY)
    , surface_(painter.transform().inverted().mapRect(QRect(0, 0, painter.device()->width(), painter.device()->height())))
    , fontHeight_(font.pixelSize())
{
    // A transparent brush fills nothing.
    painter_.setBrush(brush_.alpha() == 0 ? QBrush() : QBrush(brush_));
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
    if (pixelHairlines_ && !forwards(position_, {x, y}))
        addHairline(position_, {x, y});
    else
        lines_.append(QLine(position_, {x, y}));
    position_ = {x, y};
}

void QtCanvas::addHairline(QPoint from, QPoint to)
{
    // Steps along the longer axis from the start, the end excluded; the other
    // coordinate is the line's, rounded with halves upwards. Pixels that share
    // the other coordinate form a run, drawn as a forward line one pixel
    // longer than the run, whose last pixel QPainter leaves out. Only the
    // steps over the surface are laid out, however long the line.
    const long long dx = static_cast<long long>(to.x()) - from.x();
    const long long dy = static_cast<long long>(to.y()) - from.y();
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const int a0 = alongX ? from.x() : from.y();
    const int b0 = alongX ? from.y() : from.x();
    const long long da = alongX ? dx : dy;
    const long long db = alongX ? dy : dx;
    const long long steps = std::llabs(da);
    const int step = da < 0 ? -1 : 1;
    const long long low = alongX ? surface_.left() : surface_.top();
    const long long extent = alongX ? surface_.width() : surface_.height();

    // The steps i whose a0 + i * step lies on the surface, give or take one.
    const long long toLow = step * (low - 1 - a0);
    const long long toHigh = step * (low + extent - a0);
    const long long first = std::max(0LL, std::min(toLow, toHigh));
    const long long last = std::min(steps - 1, std::max(toLow, toHigh));
    if (first > last)
        return;

    auto emitRun = [&](long long i0, long long i1, long long b) {
        const int lo = static_cast<int>(a0 + i0 * step);
        const int hi = static_cast<int>(a0 + i1 * step);
        const int start = std::min(lo, hi);
        const int end = std::max(lo, hi) + 1;
        const int cross = static_cast<int>(b);
        lines_.append(alongX ? QLine(start, cross, end, cross) : QLine(cross, start, cross, end));
    };
    if (db == 0) {
        emitRun(first, last, b0);
        return;
    }

    // The other coordinate at step i is b0 + floor((2 i db + steps) / (2 steps)),
    // kept as a quotient and remainder that each step moves by 2 db, which is
    // never more than the divisor.
    // The first numerator needs more than 64 bits for lines billions of
    // pixels long.
    __extension__ using Wide = __int128;
    const long long den = 2 * steps;
    const Wide num = Wide{2} * first * db + steps;
    long long q = static_cast<long long>(num >= 0 ? num / den : -((-num + den - 1) / den));
    long long rem = static_cast<long long>(num - Wide{q} * den);
    long long runStart = first;
    long long runCross = b0 + q;
    for (long long i = first + 1; i <= last; ++i) {
        rem += 2 * db;
        if (rem >= den) {
            rem -= den;
            ++q;
        } else if (rem < 0) {
            rem += den;
            --q;
        }
        if (b0 + q != runCross) {
            emitRun(runStart, i - 1, runCross);
            runStart = i;
            runCross = b0 + q;
        }
    }
    emitRun(runStart, last, runCross);
}

void QtCanvas::TextOut(int x, int y, std::string_view text)
{
    flushLines();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (brush_.alpha() != 0)
        painter_.fillRect(x, y, metrics_.horizontalAdvance(s), metrics_.height(), brush_);
    drawPaperText(painter_, QPoint(x, y + metrics_.ascent()), s);
}

void QtCanvas::SetPenWidth(int width)
{
    flushLines();
    penWidth_ = width;
    painter_.setPen(pen(Qt::RoundCap));
    pixelHairlines_ = width <= 1 && painter_.paintEngine()->type() == QPaintEngine::Raster;
}

// Hairlines stop short of their end point; wide lines get the given ends.
QPen QtCanvas::pen(Qt::PenCapStyle wideCap) const
{
    return QPen(Qt::black, penWidth_, Qt::SolidLine, penWidth_ > 1 ? wideCap : Qt::FlatCap, Qt::RoundJoin);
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
    const QVector<QLine> lone = penWidth_ > 1 ? takeLoneSlantedLines(lines_) : QVector<QLine>();
    painter_.drawLines(lines_);
    if (!lone.isEmpty()) {
        // Every line is the same opaque black, so these cover the same
        // pixels drawn after the others as drawn among them.
        painter_.setPen(pen(Qt::SquareCap));
        painter_.drawLines(lone);
        painter_.setPen(pen(Qt::RoundCap));
    }
    lines_.clear();
}

void QtCanvas::applyFont()
{
    font_.setPixelSize(std::max(1, fontHeight_));
    painter_.setFont(font_);
    metrics_ = QFontMetrics(font_, painter_.device());
}
