#include "export/export_page.h"

#include "units.h"

#include <QRect>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto mmPerInch = static_cast<double>(grid::mmPerInch);
constexpr auto pointsPerInch = static_cast<double>(grid::pointsPerInch);

// From the smallest up.
constexpr QPageSize::PageSizeId isoSizes[] = {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1,
                                              QPageSize::A0};

double millimetres(int pixels, int dpi) { return pixels * mmPerInch / dpi; }

int pointsRoundedUp(double mm) { return static_cast<int>(std::ceil(mm * pointsPerInch / mmPerInch)); }

} // namespace

ExportPage exportPage(const PaperDrawing& drawing, int dpi)
{
    const QRect bounds = paperBounds(drawing, dpi);
    const int margin = static_cast<int>(std::ceil(pageMarginMm * dpi / mmPerInch));
    const QPoint origin(std::max(0, margin - bounds.left()), std::max(0, margin - bounds.top()));
    // From the page's corner to the far side of the rightmost and lowest
    // pixels, and the margin beyond.
    const QSizeF needed(millimetres(origin.x() + bounds.right() + 1, dpi) + pageMarginMm,
                        millimetres(origin.y() + bounds.bottom() + 1, dpi) + pageMarginMm);
    for (const QPageSize::PageSizeId id : isoSizes) {
        // The page as a PDF has it, in whole points: Qt's A4 is 595 × 842,
        // a tenth of a millimetre narrower than 210 mm.
        const QSize points = QPageSize::sizePoints(id);
        if (points.width() * mmPerInch / pointsPerInch >= needed.width() &&
            points.height() * mmPerInch / pointsPerInch >= needed.height())
            return {QPageSize(id), origin};
    }
    // Exact match, or Qt would round a size close to a standard one to it.
    return {QPageSize(QSize(pointsRoundedUp(needed.width()), pointsRoundedUp(needed.height())), QString(),
                      QPageSize::ExactMatch),
            origin};
}
