/*
 * Renders a drawing with Qt's PDF writer into a byte buffer, then passes that PDF to
 * withPrintScalingNone so that the saved document asks to be printed at 100 %.
 */
#include "export/pdf_export.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "export/pdf_print_scaling.h"
#include "program_version.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

QString pdfCreator()
{
    return applicationTitle() + u' ' + QString::fromLatin1(programVersion.data(), programVersion.size());
}

QByteArray pdfPage(const PaperDrawing& drawing, const QPageLayout& layout, QPoint origin, int dpi,
                   const QString& title)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // PDF 1.6 is the first version with the PrintScaling preference.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setResolution(dpi);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(pdfCreator());
        QPainter painter;
        if (!painter.begin(&writer))
            throw CommandError(QStringLiteral("PDF nelze vytvořit"));
        painter.translate(origin);
        drawOnPaper(painter, drawing);
    }
    return pdf;
}

QByteArray pdfDocument(const PaperDrawing& drawing, const ExportPage& page, int dpi, const QString& title)
{
    // The layout has no margins, so origin is measured from the page's own corner.
    return withPrintScalingNone(
        pdfPage(drawing, QPageLayout(page.size, QPageLayout::Portrait, QMarginsF()), page.origin, dpi, title));
}
