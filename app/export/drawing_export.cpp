#include "export/drawing_export.h"

#include "export/export_page.h"
#include "export/pdf_export.h"
#include "export/save_file.h"
#include "export/svg_export.h"

void exportDrawing(const PaperDrawing& drawing, const ExportTarget& target, const QString& title)
{
    const QPageSize page = exportPageSize(drawing, exportResolution);
    const QByteArray contents = target.format == ExportFormat::Pdf
                                    ? pdfDocument(drawing, page, exportResolution, title)
                                    : svgDocument(drawing, page, exportResolution, title);
    saveFile(target.path, contents);
}
