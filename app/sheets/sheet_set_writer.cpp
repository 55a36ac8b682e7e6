#include "sheets/sheet_set_writer.h"

#include "command/command_error.h"
#include "export/pdf_export.h"
#include "export/pdf_print_scaling.h"
#include "export/save_file.h"
#include "on_demand/pdf_calls.h"
#include "sheets/pdf_join.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace {

// About what a sheet takes in the document, so that the buffer grows once.
constexpr qsizetype bytesPerSheet = 110'000;
// A set is drawn in as many parts at once as the computer has cores, each
// part of at least this many sheets, so that a thread and the joining of its
// part pay.
constexpr int leastSheetsPerPart = 4;
// How often the progress is told while the calling thread waits for the
// other parts.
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

// Tells the other parts to stop when the calling thread leaves early,
// before the other parts' futures wait for them.
struct StopOnExit {
    std::atomic<bool>& stop;
    ~StopOnExit() { stop = true; }
};

} // namespace

std::optional<QByteArray> sheetSetDocument(const SheetSet& set, const SheetProgress& progress)
{
    // The module that finishes the document is loaded before the set is
    // drawn, so that a missing one is said at once.
    pdf::calls();
    const int total = static_cast<int>(set.sheets.size());
    const int parts = std::max(1, std::min(QThread::idealThreadCount(), total / leastSheetsPerPart));
    const auto partStart = [&](int part) { return total * part / parts; };
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(parts));
    std::atomic<bool> stop = false;
    const auto goOn = [&] {
        int sheetsDone = 0;
        for (const std::atomic<int>& part : done)
            sheetsDone += part;
        if (progress && !progress(sheetsDone, total))
            stop = true;
        return !stop;
    };

    // The other parts on threads of their own, the first on this one, which
    // tells the progress of all.
    std::vector<std::future<std::optional<QByteArray>>> others;
    for (int part = 1; part < parts; ++part)
        others.push_back(std::async(std::launch::async, [&, part] {
            return partDocument(set, partStart(part), partStart(part + 1), [&, part] {
                ++done[static_cast<std::size_t>(part)];
                return !stop;
            });
        }));
    const StopOnExit stopOnExit{stop};
    std::optional<QByteArray> first = partDocument(set, 0, partStart(1), [&] {
        ++done[0];
        return goOn();
    });
    if (!first)
        return std::nullopt;
    QByteArrayList rest;
    for (std::future<std::optional<QByteArray>>& other : others) {
        while (other.wait_for(progressInterval) != std::future_status::ready) {
            if (!goOn())
                return std::nullopt;
        }
        std::optional<QByteArray> part = other.get();
        if (!part)
            return std::nullopt;
        rest.append(std::move(*part));
    }
    if (!goOn())
        return std::nullopt;
    // The unmarked first part goes before the parts are joined, which needs
    // the whole document twice over.
    const QByteArray marked = withPrintScalingNone(*first);
    first.reset();
    if (rest.isEmpty())
        return marked;
    return withPagesAppended(marked, rest);
}

bool writeSheetSet(const SheetSet& set, const QString& path, const SheetProgress& progress)
{
    const std::optional<QByteArray> document = sheetSetDocument(set, progress);
    if (!document)
        return false;
    saveFile(path, *document);
    return true;
}
