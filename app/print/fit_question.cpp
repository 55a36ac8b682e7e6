/*
 * Decides whether a paper drawing fits the printer's printable area and, if not, asks whether to
 * print the part that fits. fitsOrPrintAnyway measures the drawing with its scale bar at the print
 * resolution. askPrintAnyway turns that box into millimetres and names the smallest paper that
 * would hold it through paperToHold. It then shows a warning whose default answer is to go back.
 */
#include "print/fit_question.h"

#include "command/error_box.h"
#include "units.h"

#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr QPageSize::PageSizeId isoSizes[] = {QPageSize::A5, QPageSize::A4, QPageSize::A3,
                                              QPageSize::A2, QPageSize::A1, QPageSize::A0};

// Rounds to whole millimetres, halves away from zero: 209.6 becomes "210".
QString millimetres(double mm) { return QString::number(std::lround(mm)); }

QString sizeInMillimetres(double width, double height)
{
    return QStringLiteral("%1 × %2 mm").arg(millimetres(width), millimetres(height));
}

bool isIsoA(const QPageSize& paper) { return std::ranges::find(isoSizes, paper.id()) != std::end(isoSizes); }

double area(const QPageSize& paper)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return mm.width() * mm.height();
}

bool holds(const QPageSize& paper, QSizeF drawingMm, const QPageLayout& current)
{
    // The candidate paper keeps the current orientation and margins, so its printable area is
    // measured as this printer would use it.
    const QPageLayout layout(paper, current.orientation(), current.margins(QPageLayout::Millimeter),
                             QPageLayout::Millimeter);
    const QSizeF printable = layout.paintRect(QPageLayout::Millimeter).size();
    return printable.width() >= drawingMm.width() && printable.height() >= drawingMm.height();
}

// What to tell about the papers: the one that holds the whole drawing, or
// what to do when the printer has none.
QString holdingPaperText(const std::optional<QPageSize>& paper)
{
    if (paper)
        return QStringLiteral("Celá by se vešla na papír %1.").arg(paper->name());
    return QStringLiteral("Na žádný papír této tiskárny se celá nevejde; uložte ji tlačítkem Uložit… "
                          "do PDF a dejte ji vytisknout na větší papír.");
}

bool askPrintAnyway(QWidget* parent, const QPrinter& printer, const PaperDrawing& drawing, const QRect& bounds,
                    std::int32_t resolution)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF area = layout.paintRect(QPageLayout::Millimeter);
    const double mmPerPixel = static_cast<double>(grid::mmPerInch) / resolution;
    // The drawing starts at the printable corner, so right() + 1 and bottom() + 1 are its full
    // extent. For example, a box ending at pixel 2999 at 300 dpi spans 3000 pixels, or ten inches.
    const QSizeF drawingMm((bounds.right() + 1) * mmPerPixel, (bounds.bottom() + 1) * mmPerPixel);

    QMessageBox box(QMessageBox::Warning, applicationTitle(),
                    QStringLiteral("Kresba o průměru %1 mm se nevejde na papír %2.")
                        .arg(drawing.diameterMm)
                        .arg(layout.pageSize().name()),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        QStringLiteral("Kresba i s okrajem a popisky měří %1, tiskárna na tento papír tiskne nejvýš %2. %3 "
                       "Vytisknout jen tu část kresby, která se vejde?")
            .arg(sizeInMillimetres(drawingMm.width(), drawingMm.height()),
                 sizeInMillimetres(area.width(), area.height()),
                 holdingPaperText(paperToHold(drawingMm, layout, QPrinterInfo(printer).supportedPageSizes()))));
    QPushButton* print = box.addButton(QStringLiteral("Vytisknout i tak"), QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(QStringLiteral("Zpět"), QMessageBox::RejectRole);
    // Zpět is both the default and the Escape button, so Enter or Escape declines printing.
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == print;
}

} // namespace

std::optional<QPageSize> paperToHold(QSizeF drawingMm, const QPageLayout& current, const QList<QPageSize>& offered)
{
    QList<QPageSize> papers = offered;
    // With no list from the printer, the ISO A sizes from A5 to A0 are tried.
    if (papers.isEmpty()) {
        for (const QPageSize::PageSizeId id : isoSizes)
            papers.append(QPageSize(id));
    }
    // ISO A sizes first, each group from the smallest up.
    std::ranges::stable_sort(papers, [](const QPageSize& a, const QPageSize& b) {
        if (isIsoA(a) != isIsoA(b))
            return isIsoA(a);
        return area(a) < area(b);
    });
    // The first paper that holds the drawing wins. For a 250 × 250 mm drawing, A4 is passed over
    // because it is only 210 mm wide. A3 is chosen if its printable area reaches 250 mm both ways.
    for (const QPageSize& paper : papers)
        if (holds(paper, drawingMm, current))
            return paper;
    return std::nullopt;
}

bool fitsOrPrintAnyway(QWidget* parent, const QPrinter& printer, const PaperDrawing& drawing,
                       std::int32_t resolution)
{
    // The drawing starts at the printable area's corner, so it fits when its
    // box lies within the area's size from there.
    const QRect area(QPoint(0, 0), printer.pageLayout().paintRectPixels(resolution).size());
    const QRect bounds = paperBounds(drawing, resolution);
    // contains() holds only when the whole box, scale bar included, lies within the area. In that
    // case no question is asked.
    if (area.contains(bounds))
        return true;
    return askPrintAnyway(parent, printer, drawing, bounds, resolution);
}
