/*
 * Wraps qpdf so that documents are read from and written back to QByteArrays, turning any
 * std::exception that qpdf throws into a CommandError.
 */
#include "export/pdf_memory.h"

#include "command/command_error.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

void readPdf(QPDF& document, const char* name, const QByteArray& pdf)
{
    document.processMemoryFile(name, pdf.constData(), static_cast<size_t>(pdf.size()));
}

QByteArray editedPdf(const std::function<void(QPDF& document)>& edit)
{
    try {
        QPDF document;
        edit(document);
        QPDFWriter writer(document);
        // The output goes to a memory buffer, taken after write() as a shared pointer and copied
        // into the returned QByteArray.
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    } catch (const std::exception& e) {
        throw CommandError(QStringLiteral("PDF nelze dokončit: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}
