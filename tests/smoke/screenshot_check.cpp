// screenshot-check WINDOW.png
//
// Looks at a picture of the main window's client area taken from outside the
// program right after start-up, and says what is wrong with it: the tool bar
// must run across the top in a colour darker than the window's, the window
// colour must fill everything around the disk, and the disk's outline must
// sit where a 500-pixel radius at screen scale puts it, the box
// (30, 80)-(1030, 1080). Exit status 0 when every check holds, 1 otherwise,
// 2 when the picture cannot be read.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>

namespace {

constexpr int windowWidth = 1150;
constexpr int windowHeight = 1050;
constexpr int toolBarHeight = 53;

// The outline of the disk inscribed in (30, 80)-(1030, 1080): the box's right
// and bottom edges lie outside it, so its extreme pixels are columns 30 and
// 1029 and rows 80 and 1079, and the circle through their centres has its
// centre at (529.5, 579.5) and a radius of 499.5.
constexpr double centreX = 529.5;
constexpr double centreY = 579.5;
constexpr double outlineRadius = 499.5;

// Lines are black, the window colour is light; anything darker than
// mid-grey is ink.
bool isInk(QRgb c) { return qGray(c) < 128; }

QString describe(QRgb c) { return QColor(c).name(); }

int failures = 0;

void fail(const QString& message)
{
    ++failures;
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(message));
}

// Every pixel of the region has the given colour; reports the first that
// does not.
void expectUniform(const QImage& image, const QString& what, const QRect& region, QRgb colour)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb got = image.pixel(x, y);
            if (got != colour) {
                fail(QStringLiteral("%1: pixel (%2, %3) is %4, expected %5")
                         .arg(what)
                         .arg(x)
                         .arg(y)
                         .arg(describe(got), describe(colour)));
                return;
            }
        }
}

// The first ink pixel met when walking from (x, y) in steps of (dx, dy) while
// the position stays inside `area`; its coordinate along the walk.
std::optional<int> firstInk(const QImage& image, const QRect& area, int x, int y, int dx, int dy)
{
    for (; area.contains(x, y); x += dx, y += dy)
        if (isInk(image.pixel(x, y)))
            return dx != 0 ? x : y;
    return std::nullopt;
}

enum class From { Left, Right, Top };

struct OutlineProbe {
    From from;
    int line;  // the row (from the left or right) or column (from the top) walked along
};

// The pixel where the outline crosses the row or column.
int expectedCrossing(const OutlineProbe& p)
{
    const double across = p.from == From::Top ? p.line - centreX : p.line - centreY;
    const double half = std::sqrt(outlineRadius * outlineRadius - across * across);
    switch (p.from) {
    case From::Left: return static_cast<int>(std::lround(centreX - half));
    case From::Right: return static_cast<int>(std::lround(centreX + half));
    case From::Top: return static_cast<int>(std::lround(centreY - half));
    }
    return 0;
}

void checkOutline(const QImage& image)
{
    // Rows through the centre, above and below it, walked in from either
    // side; columns walked down from just under the tool bar, clear of the
    // axis mark on the central column. Nothing but the outline lies outside
    // the disk on these lines, so the first ink met is the outline.
    static constexpr OutlineProbe probes[] = {
        {From::Left, 580}, {From::Right, 580},  {From::Left, 300},  {From::Right, 300},
        {From::Left, 1000}, {From::Right, 1000}, {From::Top, 560},   {From::Top, 800},
        {From::Top, 250},
    };
    const QRect belowToolBar(0, toolBarHeight, windowWidth, windowHeight - toolBarHeight);
    for (const OutlineProbe& p : probes) {
        std::optional<int> got;
        QString where;
        switch (p.from) {
        case From::Left:
            got = firstInk(image, belowToolBar, 0, p.line, 1, 0);
            where = QStringLiteral("row %1, leftmost ink x").arg(p.line);
            break;
        case From::Right:
            got = firstInk(image, belowToolBar, windowWidth - 1, p.line, -1, 0);
            where = QStringLiteral("row %1, rightmost ink x").arg(p.line);
            break;
        case From::Top:
            got = firstInk(image, belowToolBar, p.line, toolBarHeight, 0, 1);
            where = QStringLiteral("column %1, topmost ink y below the tool bar").arg(p.line);
            break;
        }
        // The ends of the parallels touch the outline from inside or from
        // a pixel outside it, and rounding moves the crossing by a pixel.
        const int expected = expectedCrossing(p);
        if (!got)
            fail(QStringLiteral("disk outline: %1: no ink at all, expected %2").arg(where).arg(expected));
        else if (std::abs(*got - expected) > 1)
            fail(QStringLiteral("disk outline: %1 is %2, expected %3 (+-1)").arg(where).arg(*got).arg(expected));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW.png\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    if (image.width() != windowWidth || image.height() != windowHeight) {
        fail(QStringLiteral("the picture is %1x%2, expected the window's %3x%4")
                 .arg(image.width())
                 .arg(image.height())
                 .arg(windowWidth)
                 .arg(windowHeight));
        return 1;
    }

    // Reference colours: the tool bar left of its panel, and the window far
    // right of the disk.
    const QRgb toolBar = image.pixel(10, toolBarHeight / 2);
    const QRgb window = image.pixel(1100, 600);
    if (qGray(toolBar) >= qGray(window))
        fail(QStringLiteral("the tool bar (%1) is not darker than the window (%2)")
                 .arg(describe(toolBar), describe(window)));

    // The panel with the controls covers the tool bar from x = 20 and from
    // y = 2 to y = 50; the tool bar's own colour shows left of it and in the
    // two rows above and below it, across the whole width.
    expectUniform(image, QStringLiteral("tool bar, left of the panel"), QRect(0, 0, 20, toolBarHeight), toolBar);
    expectUniform(image, QStringLiteral("tool bar, above the panel"), QRect(0, 0, windowWidth, 2), toolBar);
    expectUniform(image, QStringLiteral("tool bar, below the panel"), QRect(0, 51, windowWidth, 2), toolBar);

    // Below the tool bar the window colour, up to the top axis mark at
    // y = 68, and on either side of the disk down to the bottom.
    expectUniform(image, QStringLiteral("window above the disk"), QRect(0, toolBarHeight, windowWidth, 68 - toolBarHeight),
                  window);
    expectUniform(image, QStringLiteral("window left of the disk"), QRect(0, toolBarHeight, 29, windowHeight - toolBarHeight),
                  window);
    expectUniform(image, QStringLiteral("window right of the disk"),
                  QRect(1032, toolBarHeight, windowWidth - 1032, windowHeight - toolBarHeight), window);

    checkOutline(image);

    // The legend "B =0°" is text; ink in its cell, above the grid lines that
    // begin at y = 147, shows that the window's fonts render at all.
    const QRect legend(500, 110, 100, 30);
    bool legendInk = false;
    for (int y = legend.top(); y <= legend.bottom() && !legendInk; ++y)
        for (int x = legend.left(); x <= legend.right() && !legendInk; ++x)
            legendInk = isInk(image.pixel(x, y));
    if (!legendInk)
        fail(QStringLiteral("no ink where the legend should be, in (500, 110)-(600, 140)"));

    if (failures != 0)
        return 1;
    std::printf("window picture OK: tool bar %s over window %s, disk outline in place\n", qPrintable(describe(toolBar)),
                qPrintable(describe(window)));
    return 0;
}
