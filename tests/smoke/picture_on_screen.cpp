/*
 * Finds the canvas as the bounding box of every horizontal run of at least 24 surround-grey
 * pixels, then takes the box of sky-dark pixels inside it as the picture and divides its width by
 * the photo's to get the scale.
 */
#include "picture_on_screen.h"

#include <QColor>

namespace {

bool isSurround(QColor c) { return c.red() == 48 && c.green() == 48 && c.blue() == 48; }
bool isSky(QColor c) { return c.red() < 24 && c.green() < 24 && c.blue() < 24; }

} // namespace

std::optional<PictureOnScreen> findPicture(const QImage& shot, double photoWidth)
{
    constexpr int run = 24;
    QRect canvas;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0, length = 0; x < shot.width(); ++x) {
            length = isSurround(shot.pixelColor(x, y)) ? length + 1 : 0;
            // Each step adds only the run's last 24 pixels, but the boxes overlap, so a run of 30
            // still adds boxes that together span all 30 pixels.
            if (length >= run)
                canvas |= QRect(x - run + 1, y, run, 1);
        }
    QRect sky;
    for (int y = canvas.top(); y <= canvas.bottom(); ++y)
        for (int x = canvas.left(); x <= canvas.right(); ++x)
            if (isSky(shot.pixelColor(x, y)))
                sky |= QRect(x, y, 1, 1);
    if (sky.isEmpty() || photoWidth <= 0)
        return std::nullopt;
    return PictureOnScreen{canvas, sky, sky.width() / photoWidth};
}
