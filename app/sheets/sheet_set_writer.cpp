#include "sheets/sheet_set_writer.h"

#include "command/command_error.h"
#include "export/pdf_export.h"
#include "export/pdf_print_scaling.h"
#include "export/save_file.h"
#include "sheets/pdf_compression.h"
#include "sheets/pdf_join.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>

namespace {

// zlib's level 2 rather than Qt's 6: a year of daily sheets in half the
// time, in a file 4 % larger (see FasterPdfCompression).
constexpr int pageCompressionLevel = 2;
// About what a sheet takes in the document, so that the buffer grows once.
constexpr qsizetype bytesPerSheet = 110'000;
// A set is drawn in two parts at once where the computer has two cores and
// the set is large enough for the second thread and the joining of the
// parts to pay.
constexpr int leastSheetsToSplit = 8;
// How often the progress is told while the calling thread waits for the
// other part.
constexpr std::chrono::milliseconds progressInterval(20);

// The sheets [begin, end) of the set as a PDF document of their own, drawn
// on the calling thread. `drawn` is told after each sheet and returns
// whether to go on; nothing when it asked to stop.
std::optional<QByteArray> partDocument(const SheetSet& set, int begin, int end, const std::function<bool()>& drawn)
{
    QByteArray pdf;
    pdf.reserve((end - begin) * bytesPerSheet);
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // PDF 1.6 is the first version with the PrintScaling preference.
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setResolution(sheetResolution);
    writer.setPageLayout(set.page);
    writer.setTitle(set.title);
    writer.setCreator(pdfCreator());
    const FasterPdfCompression compression(pageCompressionLevel);
    QPainter painter;
    if (!painter.begin(&writer))
        throw CommandError(QStringLiteral("PDF nelze vytvořit"));
    for (int k = begin; k < end; ++k) {
        if (k > begin)
            writer.newPage();
        drawSheet(painter, set.layout, set.fonts, set.sheets[static_cast<std::size_t>(k)]);
        if (!drawn())
            return std::nullopt;
    }
    painter.end();
    return pdf;
}

// Tells the other part to stop when the calling thread leaves early, before
// the other part's future waits for it.
struct StopOnExit {
    std::atomic<bool>& stop;
    ~StopOnExit() { stop = true; }
};

} // namespace

std::optional<QByteArray> sheetSetDocument(const SheetSet& set, const SheetProgress& progress)
{
    const int total = static_cast<int>(set.sheets.size());
    const int split = total >= leastSheetsToSplit && QThread::idealThreadCount() >= 2 ? total / 2 : total;
    std::atomic<int> firstDone = 0;
    std::atomic<int> secondDone = 0;
    std::atomic<bool> stop = false;
    const auto goOn = [&] {
        if (progress && !progress(firstDone + secondDone, total))
            stop = true;
        return !stop;
    };

    // The second part on a thread of its own, the first on this one, which
    // tells the progress of both.
    std::future<std::optional<QByteArray>> second;
    if (split < total)
        second = std::async(std::launch::async, [&] {
            return partDocument(set, split, total, [&] {
                ++secondDone;
                return !stop;
            });
        });
    const StopOnExit stopOnExit{stop};
    std::optional<QByteArray> first = partDocument(set, 0, split, [&] {
        ++firstDone;
        return goOn();
    });
    if (!first)
        return std::nullopt;
    if (!second.valid())
        return withPrintScalingNone(*first);
    while (second.wait_for(progressInterval) != std::future_status::ready) {
        if (!goOn())
            return std::nullopt;
    }
    const std::optional<QByteArray> rest = second.get();
    if (!rest || !goOn())
        return std::nullopt;
    // The unmarked first part goes before the parts are joined, which needs
    // the whole document twice over.
    const QByteArray marked = withPrintScalingNone(*first);
    first.reset();
    return withPagesAppended(marked, *rest);
}

bool writeSheetSet(const SheetSet& set, const QString& path, const SheetProgress& progress)
{
    const std::optional<QByteArray> document = sheetSetDocument(set, progress);
    if (!document)
        return false;
    saveFile(path, *document);
    return true;
}
