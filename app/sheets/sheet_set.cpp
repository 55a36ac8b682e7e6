/*
 * Turns a request into a SheetSet ready to draw. It checks the request, builds each sheet at
 * sheetResolution, then measures all the sheets together so that one layout holds the widest title
 * and the union of the drawings. The layout comes last because it depends on every sheet; a set
 * that does not fit throws from sheetLayout.
 */
#include "sheets/sheet_set.h"

#include "command/error_box.h"
#include "drawing_state.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// What the layout must make room for on every sheet of the set.
SheetContent contentOf(const std::vector<SheetPage>& sheets, const SheetFonts& fonts, bool localLine)
{
    SheetContent content;
    content.localLine = localLine;
    for (const SheetPage& sheet : sheets) {
        // Drawings that differ from day to day all fit the one box.
        content.drawingBounds |= paperBounds(sheet.drawing, sheetResolution);
        content.widestTitle = std::max(content.widestTitle, titleWidth(sheet.title, fonts));
    }
    // The disk's box starts at the drawing's margin and is as wide as the
    // diameter at true size; every sheet has the same.
    const grid::Metrics metrics = grid::metricsOf({0, sheetResolution, true, 0});
    // The first sheet stands for all: checkSheetDays ensures there is one, and every sheet has the
    // request's diameter.
    content.diskCentreX =
        metrics.left + static_cast<int>(grid::printScaleRadius(sheets.front().drawing.diameterMm, sheetResolution));
    const QFontMetrics labels(fonts.labels);
    for (const QString& label : noteLabels())
        content.widestLabel = std::max(content.widestLabel, labels.horizontalAdvance(label));
    return content;
}

QString documentTitle(const SheetSetRequest& request)
{
    const QString format = QStringLiteral("d. M. yyyy");
    return QStringLiteral("%1: listy %2 až %3, %4 %5, průměr %6 mm")
        .arg(applicationTitle(), request.from.toString(format), request.to.toString(format),
             request.time.toString(QStringLiteral("H:mm")), QString::fromUtf8(request.zone.id()))
        .arg(request.diameterMm);
}

} // namespace

SheetSet prepareSheetSet(const SheetSetRequest& request)
{
    checkSheetDays(request);
    SheetSet set{QPageLayout(pageSizeOf(request.paper), QPageLayout::Portrait, QMarginsF()),
                 sheetFonts(sheetResolution), {}, {}, documentTitle(request)};
    for (const QDate day : sheetDates(request))
        set.sheets.push_back(sheetPage(request, day, sheetResolution));
    // With zero margins the full rectangle is the whole page in pixels, which the layout divides.
    set.layout = sheetLayout(set.page.fullRectPixels(sheetResolution).size(), sheetResolution,
                             contentOf(set.sheets, set.fonts, !isUniversalZone(request.zone)), request.diameterMm,
                             paperName(request.paper));
    return set;
}
