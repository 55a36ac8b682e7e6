#include "export/pdf_print_scaling.h"

#include "export/pdf_memory.h"
#include "program_version.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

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

QByteArray withPrintScalingNone(const QByteArray& pdf)
{
    return editedPdf([&](QPDF& document) {
        readPdf(document, "drawing", pdf);
        setPrintScalingNone(document);
        nameProducer(document);
    });
}
