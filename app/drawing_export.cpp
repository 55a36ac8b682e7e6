/*
 * Exports a drawing: sizes the page at the export resolution, builds the PDF or SVG bytes in
 * memory, then saves them at the target path.
 */
#include "drawing_export.h"

#include "export_page.h"
#include "pdf_export.h"
#include "save_file.h"
#include "svg_export.h"

void exportDrawing(const PaperDrawing& drawing, const ExportTarget& target, const QString& title)
{
    const QPageSize page = exportPageSize(drawing, exportResolution);
    // Any format other than Pdf is written as SVG.
    const QByteArray contents = target.format == ExportFormat::Pdf
                                    ? pdfDocument(drawing, page, exportResolution, title)
                                    : svgDocument(drawing, page, exportResolution, title);
    saveFile(target.path, contents);
}
