#pragma once

#include "canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QPoint>
#include <QSize>
#include <QVector>

class QPainter;

// The grid's canvas on a QPainter: the window's surface or a printer page.
// The pen is solid black; the brush colour fills the disk and the label
// cells. Font sizes in points become pixel heights by the device's vertical
// resolution. Line segments are collected and drawn together whenever
// anything else is drawn or changed, so the order on the surface is that of
// the calls.
//
// A one-pixel line on a pixel surface covers the pixels from its start up to,
// not including, its end point. QPainter leaves out the last pixel in an order
// of its own, which is the start point for lines drawn leftwards or upwards,
// so the canvas lays out those lines itself as runs of pixels along the line's
// longer axis, each drawn forwards.
class QtCanvas final : public grid::Canvas {
public:
    // The painter must be active. The font's pixel size is the canvas's font
    // height; its point size follows from the device's vertical resolution.
    QtCanvas(QPainter& painter, const QColor& brush, const QFont& font);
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

    QPainter& painter_;
    QColor brush_;
    QFont font_;
    QFontMetrics metrics_;
    int dpiY_;
    QSize surface_;
    int fontHeight_;
    QPoint position_;
    QVector<QLine> lines_;
    // One-pixel lines on a pixel surface are laid out here, so that the end
    // point is left out whichever way the line runs.
    bool pixelHairlines_ = false;
};
