#include "export/export_page.h"

#include "units.h"

#include <QRect>
#include <QSizeF>

#include <cmath>

namespace {

constexpr double spareMm = 8.0;
constexpr auto mmPerInch = static_cast<double>(grid::mmPerInch);
constexpr auto pointsPerInch = static_cast<double>(grid::pointsPerInch);

// From the smallest up.
constexpr QPageSize::PageSizeId isoSizes[] = {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1,
                                              QPageSize::A0};

// The page's width and height that the drawing needs, in millimetres: from
// the page's corner to the far side of its rightmost and lowest pixels, and
// the spare beyond.
QSizeF neededMm(const PaperDrawing& drawing, int dpi)
{
    const QRect bounds = paperBounds(drawing, dpi);
    return {(bounds.right() + 1) * mmPerInch / dpi + spareMm, (bounds.bottom() + 1) * mmPerInch / dpi + spareMm};
}

int pointsRoundedUp(double mm) { return static_cast<int>(std::ceil(mm * pointsPerInch / mmPerInch)); }

} // namespace

QPageSize exportPageSize(const PaperDrawing& drawing, int dpi)
{
    const QSizeF needed = neededMm(drawing, dpi);
    for (const QPageSize::PageSizeId id : isoSizes) {
        const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
        if (size.width() >= needed.width() && size.height() >= needed.height())
            return QPageSize(id);
    }
    // Exact match, or Qt would round a size close to a standard one to it.
    return QPageSize(QSize(pointsRoundedUp(needed.width()), pointsRoundedUp(needed.height())), QString(),
                     QPageSize::ExactMatch);
}
