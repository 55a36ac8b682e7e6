/*
 * Renders a Figure into the bytes of a PNG, SVG or PDF file and saves them under a name whose
 * suffix picks the format. Each format gets its own paint device, all writing into one in-memory
 * buffer. paintOn paints the figure through paintFigure and then ends the painter, and only after
 * that are the bytes complete.
 */
#include "logbook/plot_file.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "export/save_file.h"
#include "logbook/plot_painter.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

// Paints on a device begun by the caller's painter, or says it could not.
void paintOn(QPainter& painter, const QRectF& area, const Figure& figure, const char* format)
{
    // A QPainter constructed on a device begins painting on it; if that failed, the painter is
    // inactive and the figure is not painted.
    if (!painter.isActive())
        throw CommandError(QStringLiteral("Graf nelze vykreslit do formátu %1").arg(QString::fromLatin1(format)));
    paintFigure(painter, area, figure);
    // Ending the painter here finishes the device's output before the caller reads the buffer or
    // saves the image.
    painter.end();
}

} // namespace

std::optional<PlotFormat> plotFormatOf(const QString& path)
{
    // The path is lower-cased first, so "Plot.PNG" is a PNG, while "plot.png.bak" gives nothing.
    const QString lower = path.toLower();
    if (lower.endsWith(QStringLiteral(".png")))
        return PlotFormat::png;
    if (lower.endsWith(QStringLiteral(".svg")))
        return PlotFormat::svg;
    if (lower.endsWith(QStringLiteral(".pdf")))
        return PlotFormat::pdf;
    return std::nullopt;
}

QByteArray plotBytes(const Figure& figure, PlotFormat format)
{
    const QRectF area(QPointF(0, 0), QSizeF(plotFileSize));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case PlotFormat::png: {
        QImage image(plotFileSize, QImage::Format_RGB32);
        QPainter painter(&image);
        paintOn(painter, area, figure, "PNG");
        image.save(&buffer, "PNG");
        break;
    }
    case PlotFormat::svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(plotFileSize);
        svg.setViewBox(area);
        svg.setResolution(plotFileDpi);
        svg.setTitle(figure.title);
        svg.setDescription(applicationTitle());
        QPainter painter(&svg);
        paintOn(painter, area, figure, "SVG");
        break;
    }
    case PlotFormat::pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(plotFileDpi);
        // 1600 x 1000 px at 160 dpi is 10 x 6.25 inches, and the page is set in millimetres with
        // no margins. The figure fills the writer's own width and height, not plotFileSize.
        const QSizeF inches = QSizeF(plotFileSize) / plotFileDpi;
        pdf.setPageLayout(
            QPageLayout(QPageSize(inches * 25.4, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        pdf.setTitle(figure.title);
        pdf.setCreator(applicationTitle());
        QPainter painter(&pdf);
        paintOn(painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())), figure, "PDF");
        break;
    }
    }
    return bytes;
}

void savePlot(const QString& path, const Figure& figure)
{
    const std::optional<PlotFormat> format = plotFormatOf(path);
    // The suffix is checked before painting, so a wrong name costs no rendering and writes
    // nothing.
    if (!format)
        throw CommandError(
            QStringLiteral("Soubor „%1“: graf se ukládá jako PNG, SVG nebo PDF, název musí končit .png, .svg nebo .pdf")
                .arg(path));
    saveFile(path, plotBytes(figure, *format));
}
