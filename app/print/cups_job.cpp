#include "print/cups_job.h"

#include "command/command_error.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <cups/cups.h>

#include <utility>

// libcups's setter of the thread's last status (the one cupsLastError()
// reads). This relies on libcups's internals, to be checked after an
// upgrade of CUPS: libcups.so.2 exports _cupsSetError with this signature
// (CUPS 2.4's cups/cups-private.h, a header that is not installed), as
// `nm -D` on the library shows. It can go once libcups declares a way to
// reset the status, or once Qt says whether the job it sent was taken, so
// that the status need not be read at all.
extern "C" void _cupsSetError(ipp_status_t status, const char* message, int localize);

namespace {

// Qt 6.4 has no public call for a CUPS job option. Its own CUPS support
// (QCUPSSupport, which the print dialog's properties write through) keeps the
// job's options as a list of name/value pairs in this print-engine property,
// and the CUPS print engine sends them with the job. This relies on Qt's
// internals, to be checked after an upgrade of Qt: the key is Qt's
// PPK_CupsOptions, defined as 0xfe00 in its private header qcups_p.h (Qt
// 6.4) and read by QCupsPrintEngine. If it changes, the print queue test
// AQueueOrPropertiesThatScalePagesStillPrintTheDiskAtTrueSize finds the page
// scaled. It can go once QPrinter takes a job's CUPS options through a
// public call.
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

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

// Sets an option in a list of name/value pairs, replacing the value of an
// option of the same name.
void setOption(QStringList& options, const QString& name, const QString& value)
{
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == name) {
            options[i + 1] = value;
            return;
        }
    }
    options << name << value;
}

} // namespace

bool sentThroughService(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

void requestTrueSize(QPrinter& printer)
{
    if (!sentThroughService(printer))
        return;
    QPrintEngine* engine = printer.printEngine();
    QStringList options = engine->property(cupsOptionsKey).toStringList();
    for (const auto& [name, value] : trueSizeOptions)
        setOption(options, QString::fromLatin1(name), QString::fromLatin1(value));
    engine->setProperty(cupsOptionsKey, options);
}

void forgetServiceStatus() { _cupsSetError(IPP_STATUS_OK, nullptr, 0); }

void requireJobTaken(const QPrinter& printer)
{
    if (!sentThroughService(printer))
        return;
    // Qt's print engine sends the job in QPainter::end() on this thread and
    // does not say how it went; libcups keeps the status of the thread's last
    // request. Any status of the successful class means the job was created.
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return;
    QString reason = QString::fromUtf8(cupsLastErrorString());
    if (reason.isEmpty())
        reason = QString::fromUtf8(ippErrorString(status));
    throw CommandError(reason);
}
