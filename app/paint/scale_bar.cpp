/*
 * Places the scale bar below a drawing's box. Millimetres become pixels at the given resolution,
 * and the bar's length follows from the box's width. The caption's baseline and inked extent come
 * from the caption font's metrics.
 */
#include "paint/scale_bar.h"

#include "paint/fonts.h"
#include "paint/qt_canvas.h"
#include "units.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

constexpr double barHeightMm = 1.5;
constexpr double captionGapMm = 1.0;
constexpr int captionPoints = 10;

double pixels(double mm, int dpi) { return mm * dpi / static_cast<double>(grid::mmPerInch); }

} // namespace

ScaleBar scaleBarUnder(const QRect& drawing, int dpi, std::int32_t diameterMm)
{
    ScaleBar s;
    s.lengthMm = drawing.width() >= pixels(longScaleBarMm, dpi) ? longScaleBarMm : shortScaleBarMm;
    // QRect::bottom() is the last row inside the box, so the gap is measured from the row just
    // below the drawing.
    const double top = drawing.bottom() + 1 + pixels(scaleBarGapMm, dpi);
    s.bar = QRectF(drawing.left(), top, pixels(s.lengthMm, dpi), pixels(barHeightMm, dpi));

    s.caption = QStringLiteral("%1 mm · průměr disku %2 mm").arg(s.lengthMm).arg(diameterMm);
    s.font = paperFont(dpi);
    s.font.setPixelSize(std::max(1, QtCanvas::pixelsForPoints(captionPoints, dpi)));
    const QFontMetrics metrics(s.font);
    // The caption's top is rounded up to a whole pixel, so it never rises into the bar's
    // fractional bottom edge.
    const int captionTop = static_cast<int>(std::ceil(s.bar.bottom() + pixels(captionGapMm, dpi)));
    s.baseline = QPoint(drawing.left(), captionTop + metrics.ascent());
    // The caption's ink, which is all it covers: nothing fills its cell.
    const QRect captionInk = metrics.boundingRect(s.caption).translated(s.baseline);
    // toAlignedRect covers every pixel the exact bar touches, so the bounds never clip it.
    s.bounds = s.bar.toAlignedRect() | captionInk;
    return s;
}
