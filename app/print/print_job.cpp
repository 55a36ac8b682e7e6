#include "print/print_job.h"

#include "export/pdf_export.h"

#include <QPrinter>

namespace {

// A job's option overrides the queue's default of the same name. pdftopdf,
// the CUPS filter that scales and arranges the pages of a job, reads
// print-scaling first: "none" prints the page as it is even where the queue's
// default is fit-to-page or print-scaling fit. fit-to-page is for filters and
// drivers that know only that older option; number-up and page-border put the
// page alone on the sheet, without a frame drawn around it.
const std::pair<const char*, const char*> trueSizeOptions[] = {
    {"print-scaling", "none"},
    {"fit-to-page", "false"},
    {"number-up", "1"},
    {"page-border", "none"},
};

const char* sides(const QPrinter& printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        break;
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                           : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    }
    return "one-sided";
}

} // namespace

bool sentThroughService(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

PrintJob printJobFor(const QPrinter& printer, const PaperDrawing& drawing, std::int32_t resolution)
{
    const QPageLayout layout = printer.pageLayout();
    PrintJob job{printer.printerName(), QString(), pdfPage(drawing, layout, QPoint(), resolution, QString()), {}};
    auto option = [&](const char* name, const QByteArray& value) { job.options.emplace_back(name, value); };
    // The paper by the name the printer's driver gives it, as the print
    // dialog offers it.
    option("media", layout.pageSize().key().toUtf8());
    // Collating copies of one page changes nothing.
    if (printer.copyCount() > 1)
        option("copies", QByteArray::number(printer.copyCount()));
    option("sides", sides(printer));
    if (printer.colorMode() == QPrinter::GrayScale)
        option("print-color-mode", "monochrome");
    if (layout.orientation() == QPageLayout::Landscape)
        option("landscape", "");
    for (const auto& [name, value] : trueSizeOptions)
        option(name, value);
    return job;
}
