#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>

// The scale bar under a drawing on paper: a black bar of a whole number of
// millimetres, and below it a caption with its length and the disk's
// diameter, "100 mm · průměr disku 250 mm". Laid against a ruler it shows at
// once whether a sheet came out at 100 %; the diameter says what the disk
// itself must measure.
struct ScaleBar {
    int lengthMm = 0;
    QRectF bar;      // in pixels, exact: its ends are the length apart
    QString caption;
    QFont font;      // the caption's
    QPoint baseline; // where the caption's baseline starts
    QRect bounds;    // the pixels bar and caption cover
};

// The bars' lengths: the longer one where the drawing is at least as wide,
// so that the bar never makes the sheet wider than the drawing makes it.
inline constexpr int longScaleBarMm = 100;
inline constexpr int shortScaleBarMm = 50;
// How far below the drawing the bar stands.
inline constexpr double scaleBarGapMm = 4.0;

// The scale bar under a drawing that covers `drawing` (in pixels of `dpi`
// dots per inch, as drawingBounds gives it), starting at its left edge, for a
// disk of the given diameter.
ScaleBar scaleBarUnder(const QRect& drawing, int dpi, std::int32_t diameterMm);
