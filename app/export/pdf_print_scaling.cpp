#include "export/pdf_print_scaling.h"

#include "command/command_error.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

void setPrintScalingNone(QPDF& document)
{
    QPDFObjectHandle catalog = document.getRoot();
    QPDFObjectHandle preferences = catalog.getKey("/ViewerPreferences");
    if (!preferences.isDictionary()) {
        preferences = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/ViewerPreferences", preferences);
    }
    preferences.replaceKey("/PrintScaling", QPDFObjectHandle::newName("/None"));
}

} // namespace

QByteArray withPrintScalingNone(const QByteArray& pdf)
{
    try {
        QPDF document;
        document.processMemoryFile("drawing", pdf.constData(), static_cast<size_t>(pdf.size()));
        setPrintScalingNone(document);
        // The streams, already compressed, are copied as they are.
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    } catch (const std::exception& e) {
        throw CommandError(QStringLiteral("PDF nelze dokončit: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}
