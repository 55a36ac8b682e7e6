#include "sheets/sheet_set_writer.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "export/pdf_print_scaling.h"
#include "export/save_file.h"
#include "sheets/pdf_compression.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

// zlib's level 2 rather than Qt's 6: a year of daily sheets in half the
// time, in a file 4 % larger (see FasterPdfCompression).
constexpr int pageCompressionLevel = 2;
// About what a sheet takes in the document, so that the buffer grows once.
constexpr qsizetype bytesPerSheet = 110'000;

} // namespace

std::optional<QByteArray> sheetSetDocument(const SheetSet& set, const SheetProgress& progress)
{
    const int total = static_cast<int>(set.sheets.size());
    QByteArray pdf;
    pdf.reserve(total * bytesPerSheet);
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // PDF 1.6 is the first version with the PrintScaling preference.
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setResolution(sheetResolution);
    writer.setPageLayout(set.page);
    writer.setTitle(set.title);
    writer.setCreator(applicationTitle());
    const FasterPdfCompression compression(pageCompressionLevel);
    QPainter painter;
    if (!painter.begin(&writer))
        throw CommandError(QStringLiteral("PDF nelze vytvořit"));
    for (int k = 0; k < total; ++k) {
        if (k > 0)
            writer.newPage();
        drawSheet(painter, set.layout, set.fonts, set.sheets[k]);
        if (progress && !progress(k + 1, total))
            return std::nullopt;
    }
    painter.end();
    return withPrintScalingNone(pdf);
}

bool writeSheetSet(const SheetSet& set, const QString& path, const SheetProgress& progress)
{
    const std::optional<QByteArray> document = sheetSetDocument(set, progress);
    if (!document)
        return false;
    saveFile(path, *document);
    return true;
}
