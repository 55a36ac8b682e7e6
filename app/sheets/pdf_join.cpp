/*
 * Appends further PDF documents' pages to a first through pdf::appendPages, turning an error in
 * the reply into a CommandError.
 */
#include "sheets/pdf_join.h"

#include "command/command_error.h"
#include "on_demand/pdf_calls.h"

#include <utility>

QByteArray withPagesAppended(const QByteArray& first, const QByteArrayList& more)
{
    PdfReply reply = pdf::appendPages(first, more);
    if (!reply.error.isEmpty())
        throw CommandError(QStringLiteral("PDF nelze dokončit: %1").arg(reply.error));
    return std::move(reply.pdf);
}
