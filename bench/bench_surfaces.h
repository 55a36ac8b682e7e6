#pragma once

// What grid-bench's benchmarks draw on and with: the window's drawing state
// and image, a 600-dpi page, their fonts and brush, a canvas that draws
// nothing, and one drawing of the main grid through the Qt canvas.

#include "kresli.h"
#include "paint/fonts.h"
#include "paint/qt_canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace bench {

inline constexpr int screenWidth = 1150;
inline constexpr int screenHeight = 1050;
inline constexpr int screenFontPixels = 11;
inline constexpr int printDpi = 600;
inline constexpr int printFontPoints = 8;
inline constexpr int bIndex = 0;
inline constexpr int lineIndex = 2;

// The window's drawing: screen scale, radius 500. The print-scale one: a
// 250 mm disk at 600 dpi.
inline grid::DrawingState screenState() { return {500, printDpi, false, 0}; }
inline grid::DrawingState printState() { return {2953, printDpi, true, 0}; }

inline const QColor screenBrush(240, 240, 240);

inline QFont screenFont() { return uiFont(screenFontPixels); }
inline QFont printFont() { return uiFont(QtCanvas::pixelsForPoints(printFontPoints, printDpi)); }

inline QImage screenImage()
{
    QImage image(screenWidth, screenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// An A4 page at 600 dpi, with the resolution set so that the canvas turns
// points into the page's pixels.
inline QImage printPageImage()
{
    QImage image(4961, 7016, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(printDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

// A canvas that draws nothing, so that only a grid's own computation is
// timed.
class NullCanvas final : public grid::Canvas {
public:
    void Ellipse(int, int, int, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int, int, std::string_view) override {}
    void SetPenWidth(int) override {}
    int FontSize() const override { return size_; }
    void SetFontSize(int points) override { size_ = points; }

private:
    int size_ = 8;
};

// One drawing of the main grid on a Qt canvas, as the window's paint handler
// and the print job make it. Kept out of line so that callgrind can count the
// instructions of the drawings alone (--toggle-collect='*drawOn*').
[[gnu::noinline]] inline void drawOn(QPaintDevice& device, const QColor& brush, const QFont& font,
                                     grid::DrawingState state)
{
    QPainter painter(&device);
    QtCanvas canvas(painter, brush, font);
    grid::kresli(canvas, state, bIndex, lineIndex);
}

} // namespace bench
