// picture-check: looks at a screenshot of the window "Snímek Slunce" showing
// a photo made with known truth, and says whether the disk's outline and
// the grid are drawn where they belong.
//
// usage: picture-check SCREENSHOT WIDTH HEIGHT CX CY R
//   WIDTH, HEIGHT  the photo's size; CX, CY, R its disk, in picture pixels
//
// The photo's dark sky (grey 8) shows where the picture lies in the canvas
// and at what scale; the outline (orange) must then trace the disk, and the
// grid's light blue lines must fill it and stay within it. Prints what it
// measured; exits 0 when all holds, 1 when not, 2 on bad usage.

#include "picture_on_screen.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool isOutline(QColor c) { return c.red() > 200 && c.green() > 150 && c.green() < 235 && c.blue() < 110; }
// The grid's default colour, a light cyan, laid at 40 % over any grey
// raises blue above red by some 70.
bool isGrid(QColor c) { return c.blue() - c.red() > 50 && c.green() - c.red() > 30; }
// The degree labels along the limb lie within this many window pixels of it;
// the grid's lines never beyond it.
constexpr double labelBand = 45.0;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: picture-check SCREENSHOT WIDTH HEIGHT CX CY R\n");
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "picture-check: cannot read %s\n", argv[1]);
        return 2;
    }
    const double width = std::atof(argv[2]), cx = std::atof(argv[4]), cy = std::atof(argv[5]),
                 r = std::atof(argv[6]);
    const std::optional<PictureOnScreen> shown = findPicture(shot, width);
    if (!shown) {
        std::printf("no picture found\n");
        return 1;
    }
    const QRect canvas = shown->canvas;
    QRect outline;
    for (int y = canvas.top(); y <= canvas.bottom(); ++y)
        for (int x = canvas.left(); x <= canvas.right(); ++x)
            if (isOutline(shot.pixelColor(x, y)))
                outline |= QRect(x, y, 1, 1);
    if (outline.isEmpty()) {
        std::printf("no outline\n");
        return 1;
    }
    const QRect sky = shown->picture;
    const double scale = shown->scale;
    const QPointF diskCentre = shown->at(cx, cy);
    const double screenCx = diskCentre.x(), screenCy = diskCentre.y();
    const double screenR = r * scale;
    const QPointF centre = QRectF(outline).center();
    std::printf("picture at %d,%d scale %.4f; disk expected at %.1f,%.1f r %.1f, outline box centre %.1f,%.1f "
                "size %dx%d\n",
                sky.left(), sky.top(), scale, screenCx, screenCy, screenR, centre.x(), centre.y(), outline.width(),
                outline.height());
    // The outline's box holds the compass letters too; its centre and the
    // limb's pixels are what count.
    int limbPixels = 0, limbNear = 0, gridInside = 0, gridLabels = 0, gridOutside = 0;
    for (int y = canvas.top(); y <= canvas.bottom(); ++y)
        for (int x = canvas.left(); x <= canvas.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            const double d = std::hypot(x + 0.5 - screenCx, y + 0.5 - screenCy);
            if (isOutline(c) && d < screenR * 1.03) {
                ++limbPixels;
                if (std::fabs(d - screenR) < 3.0)
                    ++limbNear;
            }
            if (isGrid(c))
                ++(d < screenR + 3.0 ? gridInside : d > screenR + labelBand ? gridOutside : gridLabels);
        }
    std::printf("outline pixels %d, of which %d within 3 px of the limb; grid pixels %d inside, %d in the labels "
                "along the limb, %d beyond them\n",
                limbPixels, limbNear, gridInside, gridLabels, gridOutside);
    const bool ok = limbPixels > 100 && limbNear >= limbPixels * 0.95 && gridInside > screenR * 20 &&
                    gridLabels > 0 && gridOutside == 0;
    return ok ? 0 : 1;
}
