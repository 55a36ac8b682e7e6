// The grid over a photo lets small sunspots show through its lines: a spot
// of 3 pixels under a line at the whole-picture zoom keeps most of its
// contrast with the default style, where opaque lines 3 pixels wide hide
// it.

#include "image/grid_overlay.h"
#include "image/picture_canvas.h"
#include "sun_pictures.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

const image::Disk disk{400.0, 300.0, 250.0};

image::SunInPicture upright()
{
    return {image::PictureView(disk, 0.0, 0.0, 0.0, false), 0.0, 2100.0};
}

// The photo with a dark spot 3 pixels across (the pixels whose centres lie
// within 1.5 of its centre, at a third of the light about them).
QImage withSpot(QImage photo, const image::PicturePoint& at)
{
    for (int y = static_cast<int>(at.y) - 2; y <= static_cast<int>(at.y) + 2; ++y)
        for (int x = static_cast<int>(at.x) - 2; x <= static_cast<int>(at.x) + 2; ++x)
            if (std::hypot(x - at.x, y - at.y) <= 1.5)
                photo.scanLine(y)[x] = static_cast<uchar>(photo.scanLine(y)[x] / 3);
    return photo;
}

// The canvas showing a picture fitted at one picture pixel a widget pixel,
// with the grid of the upright Sun over it in a style.
QImage shown(const QImage& picture, const GridStyle& style, bool grid)
{
    PictureCanvas canvas;
    GridOverlay overlay;
    overlay.setStyle(style);
    overlay.setView(upright());
    overlay.setGridShown(grid);
    canvas.addLayer(&overlay);
    canvas.resize(picture.size());
    canvas.setPicture(picture, true);
    return canvas.grab().toImage();
}

// The spot's contrast as shown: the sum of the differences it makes to the
// grey of the pixels about it, and of those the grid's lines cover.
struct Contrast {
    double all = 0.0;
    double underLines = 0.0;
};

Contrast contrast(const QImage& photo, const QImage& spotted, const GridStyle& style, const image::PicturePoint& at,
                  bool grid)
{
    const QImage without = shown(photo, style, grid);
    const QImage with = shown(spotted, style, grid);
    const QImage bare = shown(photo, style, false);
    const QImage lines = shown(photo, style, true);
    Contrast c;
    for (int y = static_cast<int>(at.y) - 3; y <= static_cast<int>(at.y) + 3; ++y)
        for (int x = static_cast<int>(at.x) - 3; x <= static_cast<int>(at.x) + 3; ++x) {
            const double d = std::abs(qGray(without.pixel(x, y)) - qGray(with.pixel(x, y)));
            c.all += d;
            if (std::abs(qGray(bare.pixel(x, y)) - qGray(lines.pixel(x, y))) > 8)
                c.underLines += d;
        }
    return c;
}

TEST(GridOverlayTest, ASpotOfThreePixelsUnderALineStaysVisible)
{
    const QImage photo = sun_pictures::photo({800, 600}, disk, 0.0);
    const image::PictureView view = upright().view;
    GridStyle opaque;
    opaque.opacityPercent = 100;
    opaque.lineWidth = 3;
    const struct {
        const char* name;
        image::Heliographic spot;
        GridStyle style;
        bool visible;
    } rows[] = {
        {"the default style, a parallel", {20.0, 4.0}, GridStyle{}, true},
        {"the default style, a meridian", {-13.0, 30.0}, GridStyle{}, true},
        {"the default style, the equator, drawn stronger", {0.0, -17.0}, GridStyle{}, true},
        {"opaque lines 3 pixels wide", {20.0, 4.0}, opaque, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const image::PicturePoint at = *image::pictureOf(view, row.spot);
        const QImage spotted = withSpot(photo, at);
        const Contrast bare = contrast(photo, spotted, row.style, at, false);
        const Contrast gridded = contrast(photo, spotted, row.style, at, true);
        ASSERT_GT(bare.all, 0.0);
        ASSERT_GT(gridded.all, 0.0);
        const double kept = gridded.all / bare.all;
        // Of the pixels the line covers, with the grid and without it.
        const double keptUnder = gridded.underLines / std::max(1.0, bare.underLines);
        std::cout << "[ contrast ] " << row.name << ": " << kept << " of the spot's contrast kept, " << keptUnder
                  << " under the line\n";
        if (row.visible) {
            EXPECT_GT(kept, 0.7);
            EXPECT_GT(keptUnder, 0.5);
        } else {
            EXPECT_LT(keptUnder, 0.1);
        }
    }
}

} // namespace
