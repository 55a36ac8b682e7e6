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

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool isSurround(QColor c) { return c.red() == 48 && c.green() == 48 && c.blue() == 48; }
bool isSky(QColor c) { return c.red() < 24 && c.green() < 24 && c.blue() < 24; }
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
    const double width = std::atof(argv[2]);
    // The canvas: the box of its surround's long runs (text's grey pixels
    // elsewhere come in short ones).
    constexpr int run = 24;
    QRect canvas;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0, length = 0; x < shot.width(); ++x) {
            length = isSurround(shot.pixelColor(x, y)) ? length + 1 : 0;
            if (length >= run)
                canvas |= QRect(x - run + 1, y, run, 1);
        }
    QRect sky;
    for (int y = canvas.top(); y <= canvas.bottom(); ++y)
        for (int x = canvas.left(); x <= canvas.right(); ++x)
            if (isSky(shot.pixelColor(x, y)))
                sky |= QRect(x, y, 1, 1);
    if (sky.isEmpty() || width <= 0) {
        std::fprintf(stderr, "spots-locate: no picture found\n");
        return 1;
    }
    const double scale = sky.width() / width;
    bool allMarked = true;
    for (int i = 3; i < argc; ++i) {
        const QStringList xy = QString::fromLocal8Bit(argv[i]).split(u',');
        if (xy.size() != 2) {
            std::fprintf(stderr, "spots-locate: not a point: %s\n", argv[i]);
            return 2;
        }
        const long x = std::lround(sky.left() + (xy[0].toDouble() + 0.5) * scale);
        const long y = std::lround(sky.top() + (xy[1].toDouble() + 0.5) * scale);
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
