// The module tarmelova-pdf.so: PDF documents that qpdf reads from memory,
// changes and writes back to it (see pdf_calls.h).

#include "on_demand/pdf_calls.h"
#include "program_version.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace {

// Reads `pdf` into `document` (named `name` in qpdf's messages).
void readPdf(QPDF& document, const char* name, const QByteArray& pdf)
{
    document.processMemoryFile(name, pdf.constData(), static_cast<size_t>(pdf.size()));
}

// Runs `edit`, which reads documents and changes the one it is given, and
// returns that document written, its streams copied as they are. qpdf's
// exceptions become the reply's error, at the seam.
PdfReply editedPdf(const std::function<void(QPDF& document)>& edit)
{
    QPDF document;
    edit(document);
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return {QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize())), {}};
}

// The program and its version before the producer that Qt's writer put in the
// document information: "tarmelova-sit 1.0.0 (Qt 6.4.2)".
void nameProducer(QPDF& document)
{
    QPDFObjectHandle info = document.getTrailer().getKey("/Info");
    if (!info.isDictionary()) {
        info = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
        document.getTrailer().replaceKey("/Info", info);
    }
    std::string producer(programNameAndVersion);
    if (QPDFObjectHandle qt = info.getKey("/Producer"); qt.isString())
        producer += " (" + qt.getUTF8Value() + ")";
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(producer));
}

} // namespace

PdfReply pdf::module::markPrintScalingNone(const QByteArray& pdf)
{
    return editedPdf([&](QPDF& document) {
        readPdf(document, "drawing", pdf);
        QPDFObjectHandle catalog = document.getRoot();
        QPDFObjectHandle preferences = catalog.getKey("/ViewerPreferences");
        if (!preferences.isDictionary()) {
            preferences = QPDFObjectHandle::newDictionary();
            catalog.replaceKey("/ViewerPreferences", preferences);
        }
        preferences.replaceKey("/PrintScaling", QPDFObjectHandle::newName("/None"));
        nameProducer(document);
    });
}

PdfReply pdf::module::appendPages(const QByteArray& first, const QByteArrayList& more)
{
    // The pages' streams are read from the other documents as the joined
    // one is written: they live until then.
    std::list<QPDF> others;
    return editedPdf([&](QPDF& document) {
        readPdf(document, "first", first);
        QPDFPageDocumentHelper pages(document);
        for (const QByteArray& part : more) {
            QPDF& other = others.emplace_back();
            readPdf(other, "part", part);
            // A page of another document is copied into this one as it is
            // added.
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(other).getAllPages())
                pages.addPage(page, false);
        }
    });
}

TARMELOVA_DEFINE_SEAM_MODULE(pdf, TARMELOVA_PDF_CALLS)
