#include "export/svg_export.h"

#include "command/command_error.h"
#include "export/svg_lines.h"
#include "export/svg_outlines.h"
#include "units.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// The page in whole pixels of the resolution. The generator gives the width
// and height in millimetres as pixels × mmPerInch / resolution, so the page is a
// hundredth of a millimetre or so off its nominal size, while the scale of
// the drawing is exact.
QSize pagePixels(const QPageSize& page, int dpi)
{
    const QSizeF mm = page.size(QPageSize::Millimeter);
    constexpr auto mmPerInch = static_cast<double>(grid::mmPerInch);
    return {qRound(mm.width() * dpi / mmPerInch), qRound(mm.height() * dpi / mmPerInch)};
}

} // namespace

QByteArray svgDocument(const PaperDrawing& drawing, const ExportPage& page, int dpi, const QString& title,
                       PaperBackground background)
{
    return compactSvgOutlines(
        joinSvgLines(generatedSvg(drawing, pagePixels(page.size, dpi), dpi, title, page.origin, background)));
}

QByteArray generatedSvg(const PaperDrawing& drawing, QSize pixels, int dpi, const QString& title, QPoint origin,
                        PaperBackground background)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(dpi);
        generator.setSize(pixels);
        generator.setViewBox(QRect(QPoint(), pixels));
        generator.setTitle(title);
        QPainter painter;
        if (!painter.begin(&generator))
            throw CommandError(QStringLiteral("SVG nelze vytvořit"));
        painter.translate(origin);
        drawOnPaper(painter, drawing, background);
    }
    return svg;
}
