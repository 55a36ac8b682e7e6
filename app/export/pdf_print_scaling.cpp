/*
 * Hands the marking to pdf::markPrintScalingNone and turns a nonempty error in its reply into a
 * CommandError.
 */
#include "export/pdf_print_scaling.h"

#include "command/command_error.h"
#include "on_demand/pdf_calls.h"

#include <utility>

QByteArray withPrintScalingNone(const QByteArray& pdf)
{
    PdfReply reply = pdf::markPrintScalingNone(pdf);
    if (!reply.error.isEmpty())
        throw CommandError(QStringLiteral("PDF nelze dokončit: %1").arg(reply.error));
    return std::move(reply.pdf);
}
