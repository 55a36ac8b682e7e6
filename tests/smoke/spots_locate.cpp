// spots-locate: finds where points of a photo made with known truth lie on
// a screenshot of the window "Snímek Slunce", so that a script can click
// them.
//
// usage: spots-locate [--marks] SCREENSHOT WIDTH X,Y...
//   WIDTH    the photo's width in pixels; X,Y points of the photo
//   --marks  checks instead that a spot's mark (an orange ring) is drawn
//            around each point
//
// The photo's dark sky (grey 8) reaches its edges: the box of the sky's
// pixels inside the canvas (whose surround is grey 48) is the picture, and
// its width gives the scale. Prints one line "X Y" per point, in the
// screenshot's pixels, with --marks also the count of the mark's pixels
// around it; exits 1 when no picture is found or a mark is missing, 2 on
// bad usage.

#include "picture_on_screen.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The orange of a spot's mark, not the grey disk's nor the grid's blue.
bool isMark(QColor c) { return c.red() > 200 && c.green() > 120 && c.green() < 220 && c.blue() < 80; }

// The mark's pixels in the ring where it is drawn about a point.
int markPixelsAround(const QImage& shot, long cx, long cy)
{
    int n = 0;
    for (long y = cy - 10; y <= cy + 10; ++y)
        for (long x = cx - 10; x <= cx + 10; ++x) {
            const double d = std::hypot(double(x - cx), double(y - cy));
            if (d >= 3.0 && d <= 9.0 && shot.rect().contains(int(x), int(y)) &&
                isMark(shot.pixelColor(int(x), int(y))))
                ++n;
        }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const bool marks = argc > 1 && std::string(argv[1]) == "--marks";
    if (marks) {
        ++argv;
        --argc;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: spots-locate [--marks] SCREENSHOT WIDTH X,Y...\n");
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "spots-locate: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::optional<PictureOnScreen> shown = findPicture(shot, std::atof(argv[2]));
    if (!shown) {
        std::fprintf(stderr, "spots-locate: no picture found\n");
        return 1;
    }
    bool allMarked = true;
    for (int i = 3; i < argc; ++i) {
        const QStringList xy = QString::fromLocal8Bit(argv[i]).split(u',');
        if (xy.size() != 2) {
            std::fprintf(stderr, "spots-locate: not a point: %s\n", argv[i]);
            return 2;
        }
        const QPointF at = shown->at(xy[0].toDouble(), xy[1].toDouble());
        const long x = std::lround(at.x());
        const long y = std::lround(at.y());
        if (!marks) {
            std::printf("%ld %ld\n", x, y);
            continue;
        }
        const int pixels = markPixelsAround(shot, x, y);
        std::printf("%ld %ld mark pixels %d\n", x, y, pixels);
        // A ring of radius 5 and width 2 on a black one: some 15 of its
        // pixels are of the mark's orange, the others mixed by the
        // antialiasing; a point without a mark has none.
        allMarked = allMarked && pixels >= 8;
    }
    return allMarked ? 0 : 1;
}
