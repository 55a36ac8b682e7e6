// The program's definitions of the calls that the on-demand module holds:
// each loads the module on first use and calls its function.

#include "on_demand/on_demand_libraries.h"

#include "export/pdf_print_scaling.h"
#include "print/cups_job.h"
#include "sheets/pdf_join.h"

// Each definition forwards to the module's table. onDemandLibraries loads the module on the first
// call and throws CommandError when it cannot, so any of these calls can throw for a missing or
// mismatched module.
QByteArray withPrintScalingNone(const QByteArray& pdf) { return onDemandLibraries().withPrintScalingNone(pdf); }

QByteArray withPagesAppended(const QByteArray& first, const QByteArray& second)
{
    return onDemandLibraries().withPagesAppended(first, second);
}

PrintServiceReply askPrintService() { return onDemandLibraries().askPrintService(); }

void requireAnswer(const PrintServiceReply& reply) { onDemandLibraries().requireAnswer(reply); }

std::optional<QString> serviceRefusal(const PrintServiceReply& reply, const QString& printer)
{
    return onDemandLibraries().serviceRefusal(reply, printer);
}

bool sentThroughService(const QPrinter& printer) { return onDemandLibraries().sentThroughService(printer); }

void requestTrueSize(QPrinter& printer) { onDemandLibraries().requestTrueSize(printer); }

void forgetServiceStatus() { onDemandLibraries().forgetServiceStatus(); }

void requireJobTaken(const QPrinter& printer) { onDemandLibraries().requireJobTaken(printer); }

namespace image {

// The EXIF reading is declared in the image namespace, so its forwarding definition sits there
// too, defining image::exifTime rather than a new global function.
std::optional<CameraTime> exifTime(const unsigned char* data, std::size_t size)
{
    return onDemandLibraries().exifTime(data, size);
}

} // namespace image
