#include "print/printing.h"

#include "command/command_error.h"
#include "print/fit_question.h"
#include "print/print_dialog.h"
#include "print/print_job.h"
#include "print/print_service.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

// What the print dialog may change in the printer: it puts a printer chosen
// in its list into the QPrinter at once, before OK or Cancel, so a print that
// the user cancels or goes back from puts these back.
struct Printing::Choice {
    explicit Choice(const QPrinter& printer)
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

namespace {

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
Page layOut(QPrinter& printer, const PaperLayout& layout, const PrintTexts& texts)
{
    if (!printer.isValid())
        throw CommandError(texts.invalidPrinter);
    const std::int32_t resolution = printer.logicalDpiX();
    PaperDrawing drawing = layout(resolution);
    if (printer.printerState() == QPrinter::Active)
        throw CommandError(texts.inProgress);
    return {resolution, std::move(drawing)};
}

// The printing service must answer before a job is sent, and still have
// the printer.
void requireServiceTakes(const QPrinter& printer)
{
    if (!sentThroughService(printer))
        return;
    if (const std::optional<QString> refusal = serviceRefusal(askPrintService(), printer.printerName()))
        throw CommandError(*refusal);
}

void send(QPrinter& printer, const Page& page, const PrintTexts& texts)
{
    if (sentThroughService(printer)) {
        const PrintJobReply reply = sendToPrintService(printJobFor(printer, page.drawing, page.resolution));
        if (const std::optional<QString> refusal = jobRefusal(reply, printer.printerName()))
            throw CommandError(reply.status == PrintJobReply::Status::Refused ? texts.refusedJob.arg(*refusal)
                                                                              : *refusal);
        return;
    }
    // A printer that writes a PDF file: Qt's own PDF output.
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer))
        throw CommandError(texts.invalidPrinter);
    try {
        drawOnPaper(painter, page.drawing);
    } catch (...) {
        // A page that could not be drawn whole is not written.
        printer.abort();
        throw;
    }
    painter.end();
}

} // namespace

const PrintTexts& mainWindowPrintTexts()
{
    static const PrintTexts texts{
        QStringLiteral("There is no default printer currently selected"),
        QStringLiteral("Printer selected is not valid"),
        QStringLiteral("Printing in progress"),
        QStringLiteral("%1"),
    };
    return texts;
}

const PrintTexts& czechPrintTexts()
{
    static const PrintTexts texts{
        QStringLiteral("Není nainstalována žádná tiskárna. Kresbu můžete uložit tlačítkem „Uložit…“ do PDF a "
                       "vytisknout ji na jiném počítači"),
        QStringLiteral("Vybraná tiskárna není platná"),
        QStringLiteral("Tiskárna už tiskne"),
        QStringLiteral("Tiskový server úlohu nepřijal: %1"),
    };
    return texts;
}

Printing::Printing() = default;

Printing::~Printing() = default;

std::optional<std::int32_t> Printing::print(QWidget* parent, const PaperLayout& layout, const PrintTexts& texts)
{
    const PrintServiceReply service = askPrintService();
    requireAnswer(service);
    if (service.printers.isEmpty())
        throw CommandError(texts.noPrinter);
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *printer_;
    if (choiceToRestore_) {
        choiceToRestore_->restore(printer);
        choiceToRestore_.reset();
    }

    const Choice before(printer);
    // Putting the choice back may have to ask a service that has just
    // failed to answer; that waits for the next print command.
    auto restoreLater = [&] { choiceToRestore_ = std::make_unique<Choice>(before); };
    bool accepted = false;
    try {
        accepted = execPrintDialog(printer, parent);
    } catch (const CommandError&) {
        restoreLater();
        throw;
    }
    if (!accepted) {
        before.restore(printer);
        return std::nullopt;
    }
    useWholePrintableArea(printer);
    const Page page = layOut(printer, layout, texts);
    if (!fitsOrPrintAnyway(parent, printer, page.drawing, page.resolution)) {
        before.restore(printer);
        return std::nullopt;
    }
    try {
        requireServiceTakes(printer);
    } catch (const CommandError&) {
        restoreLater();
        throw;
    }
    send(printer, page, texts);
    return page.resolution;
}

std::int32_t printPage(QPrinter& printer, const PaperLayout& layout, const PrintTexts& texts)
{
    const Page page = layOut(printer, layout, texts);
    requireServiceTakes(printer);
    send(printer, page, texts);
    return page.resolution;
}
