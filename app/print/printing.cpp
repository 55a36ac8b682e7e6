#include "print/printing.h"

#include "command/command_error.h"
#include "print/cups_job.h"
#include "print/fit_question.h"
#include "print/print_dialog.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// What the print dialog may change in the printer: it puts a printer chosen
// in its list into the QPrinter at once, before OK or Cancel, so a print that
// the user cancels or goes back from puts these back.
struct PrinterChoice {
    explicit PrinterChoice(const QPrinter& printer)
        : name(printer.printerName())
        , pageLayout(printer.pageLayout())
        , copies(printer.copyCount())
        , collate(printer.collateCopies())
        , duplex(printer.duplex())
        , colorMode(printer.colorMode())
    {
    }

    void restore(QPrinter& printer) const
    {
        printer.setPrinterName(name);
        printer.setPageLayout(pageLayout);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        printer.setDuplex(duplex);
        printer.setColorMode(colorMode);
    }

    QString name;
    QPageLayout pageLayout;
    int copies;
    bool collate;
    QPrinter::DuplexMode duplex;
    QPrinter::ColorMode colorMode;
};

// The drawing starts at the corner of the printer's printable area, not
// inside margins of Qt's own.
void useWholePrintableArea(QPrinter& printer)
{
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

struct Page {
    std::int32_t resolution;
    PaperDrawing drawing;
};

// Lays the drawing out at the printer's resolution; nothing has been sent
// when this throws.
Page layOut(QPrinter& printer, const PaperLayout& layout)
{
    if (!printer.isValid())
        throw CommandError(QStringLiteral("Printer selected is not valid"));
    const std::int32_t resolution = printer.logicalDpiX();
    PaperDrawing drawing = layout(resolution);
    if (printer.printerState() == QPrinter::Active)
        throw CommandError(QStringLiteral("Printing in progress"));
    return {resolution, std::move(drawing)};
}

void send(QPrinter& printer, const PaperDrawing& drawing)
{
    requestTrueSize(printer);
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer))
        throw CommandError(QStringLiteral("Printer selected is not valid"));
    try {
        drawOnPaper(painter, drawing);
    } catch (...) {
        // A page that could not be drawn whole is not sent.
        printer.abort();
        throw;
    }
    // Qt sends the job to the printing service in end().
    forgetServiceStatus();
    painter.end();
    requireJobTaken(printer);
}

} // namespace

Printing::Printing() = default;

Printing::~Printing() = default;

std::optional<std::int32_t> Printing::print(QWidget* parent, const PaperLayout& layout)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw CommandError(QStringLiteral("There is no default printer currently selected"));
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *printer_;

    const PrinterChoice before(printer);
    if (!execPrintDialog(printer, parent)) {
        before.restore(printer);
        return std::nullopt;
    }
    useWholePrintableArea(printer);
    const Page page = layOut(printer, layout);
    if (!fitsOrPrintAnyway(parent, printer, page.drawing, page.resolution)) {
        before.restore(printer);
        return std::nullopt;
    }
    send(printer, page.drawing);
    return page.resolution;
}

std::int32_t printPage(QPrinter& printer, const PaperLayout& layout)
{
    const Page page = layOut(printer, layout);
    send(printer, page.drawing);
    return page.resolution;
}
