/*
 * Lays a drawing out once with exportPage, renders it as PDF or SVG on that one page, and hands
 * the bytes to saveFile, whose CommandError passes on to the caller.
 */
#include "export/drawing_export.h"

#include "export/export_page.h"
#include "export/pdf_export.h"
#include "export/save_file.h"
#include "export/svg_export.h"

void exportDrawing(const PaperDrawing& drawing, const ExportTarget& target, const QString& title)
{
    // A copy, so the scale bar goes only into the saved file and the caller's drawing stays as it
    // was.
    PaperDrawing sheet = drawing;
    sheet.scaleBar = true;
    const ExportPage page = exportPage(sheet, exportResolution);
    QByteArray contents;
    switch (target.format) {
    case ExportFormat::Pdf:
        contents = pdfDocument(sheet, page, exportResolution, title);
        break;
    case ExportFormat::Svg:
        contents = svgDocument(sheet, page, exportResolution, title, PaperBackground::White);
        break;
    case ExportFormat::TransparentSvg:
        contents = svgDocument(sheet, page, exportResolution, title, PaperBackground::Transparent);
        break;
    }
    saveFile(target.path, contents);
}
