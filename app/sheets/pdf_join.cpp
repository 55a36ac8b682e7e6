#include "sheets/pdf_join.h"

#include "command/command_error.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

QByteArray withPagesAppended(const QByteArray& first, const QByteArray& second)
{
    try {
        QPDF document;
        document.processMemoryFile("first", first.constData(), static_cast<size_t>(first.size()));
        QPDF more;
        more.processMemoryFile("second", second.constData(), static_cast<size_t>(second.size()));
        QPDFPageDocumentHelper pages(document);
        // A page of another document is copied into this one as it is added.
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(more).getAllPages())
            pages.addPage(page, false);
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    } catch (const std::exception& e) {
        throw CommandError(QStringLiteral("PDF nelze dokončit: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}
