#pragma once

#include "canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QVector>

class QPainter;

// The grid's canvas on a QPainter: the window's surface or a printer page.
// The pen is solid black; the brush colour fills the disk and the label
// cells, and a transparent one leaves them unfilled. Text is drawn as
// drawPaperText draws it. Font sizes in points become pixel heights by the device's vertical
// resolution. Line segments are collected and drawn together whenever
// anything else is drawn or changed, so the order on the surface is that of
// the calls.
//
// A one-pixel line on a pixel surface covers the pixels from its start up to,
// not including, its end point. QPainter leaves out the last pixel in an order
// of its own, which is the start point for lines drawn leftwards or upwards,
// so the canvas lays out those lines itself as runs of pixels along the line's
// longer axis, each drawn forwards.
//
// Wide lines have round ends, so that the segments of a curve join smoothly.
// A slanted segment that touches no other, such as a tick across a line of
// the grid for an instant, joins nothing: it gets square ends, which QPainter
// draws several times faster than round ones (it strokes a round end as
// curves, but draws a line with flat or square ends directly). Upright and
// level segments keep their round ends whether alone or not, as QPainter
// draws them quickly; the main grid's ticks are all upright.
class QtCanvas final : public grid::Canvas {
public:
    // The painter must be active. The font's pixel size is the canvas's font
    // height; its point size follows from the device's vertical resolution.
    QtCanvas(QPainter& painter, const QColor& brush, const QFont& font);
    // The same with font sizes in points turned into pixels by the given
    // resolution instead of the device's: for a drawing laid out for paper
    // of that resolution and shown on another surface, such as the screen.
    QtCanvas(QPainter& painter, const QColor& brush, const QFont& font, int dpiY);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void Ellipse(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPenWidth(int width) override;
    int FontSize() const override;
    void SetFontSize(int points) override;

    // Points to a pixel height and back, rounded to the nearest integer with
    // halves away from zero.
    static int pixelsForPoints(int points, int dpi);
    static int pointsForPixels(int pixels, int dpi);

private:
    void addHairline(QPoint from, QPoint to);
    void flushLines();
    void applyFont();
    QPen pen(Qt::PenCapStyle wideCap) const;

    QPainter& painter_;
    QColor brush_;
    QFont font_;
    QFontMetrics metrics_;
    int dpiY_;
    // The surface in the drawing's coordinates: the device's pixels, moved
    // by the painter's translation.
    QRect surface_;
    int fontHeight_;
    int penWidth_ = 1;
    QPoint position_;
    QVector<QLine> lines_;
    // One-pixel lines on a pixel surface are laid out here, so that the end
    // point is left out whichever way the line runs.
    bool pixelHairlines_ = false;
};
