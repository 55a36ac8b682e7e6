#pragma once

// White page images at a resolution, and the box of what was drawn on one.

#include <QImage>
#include <QRect>
#include <QSize>

#include <cmath>

// A white image whose dots per metre give it the resolution, so that the Qt
// canvas turns points into its pixels.
inline QImage pageImage(QSize size, int dpi)
{
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

// The box of every pixel that is not white.
inline QRect inkedBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}
