#pragma once

#include "canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QPoint>
#include <QVector>

class QPainter;

// The grid's canvas on a QPainter: the window's surface or a printer page.
// The pen is solid black; the brush colour fills the disk and the label
// cells. Font sizes in points become pixel heights by the device's vertical
// resolution. Line segments are collected and drawn together whenever
// anything else is drawn or changed, so the order on the surface is that of
// the calls.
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
    void flushLines();
    void applyFont();

    QPainter& painter_;
    QColor brush_;
    QFont font_;
    QFontMetrics metrics_;
    int dpiY_;
    int fontHeight_;
    QPoint position_;
    QVector<QLine> lines_;
};
