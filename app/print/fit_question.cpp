#include "print/fit_question.h"

#include "command/error_box.h"
#include "units.h"

#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>

#include <cmath>

namespace {

QString millimetres(double mm) { return QString::number(std::lround(mm)); }

QString sizeInMillimetres(double width, double height)
{
    return QStringLiteral("%1 × %2 mm").arg(millimetres(width), millimetres(height));
}

bool askPrintAnyway(QWidget* parent, const QPrinter& printer, const PaperDrawing& drawing, const QRect& bounds,
                    std::int32_t resolution)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF area = layout.paintRect(QPageLayout::Millimeter);
    const double mmPerPixel = static_cast<double>(grid::mmPerInch) / resolution;

    QMessageBox box(QMessageBox::Warning, applicationTitle(),
                    QStringLiteral("Kresba o průměru %1 mm se nevejde na papír %2.")
                        .arg(drawing.diameterMm)
                        .arg(layout.pageSize().name()),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        QStringLiteral("Kresba i s okrajem a popisky měří %1, tiskárna na tento papír tiskne nejvýš %2. "
                       "Vytisknout jen tu část kresby, která se vejde?")
            .arg(sizeInMillimetres((bounds.right() + 1) * mmPerPixel, (bounds.bottom() + 1) * mmPerPixel),
                 sizeInMillimetres(area.width(), area.height())));
    QPushButton* print = box.addButton(QStringLiteral("Vytisknout i tak"), QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(QStringLiteral("Zpět"), QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == print;
}

} // namespace

bool fitsOrPrintAnyway(QWidget* parent, const QPrinter& printer, const PaperDrawing& drawing,
                       std::int32_t resolution)
{
    // The drawing starts at the printable area's corner, so it fits when its
    // box lies within the area's size from there.
    const QRect area(QPoint(0, 0), printer.pageLayout().paintRectPixels(resolution).size());
    const QRect bounds = paperBounds(drawing, resolution);
    if (area.contains(bounds))
        return true;
    return askPrintAnyway(parent, printer, drawing, bounds, resolution);
}
