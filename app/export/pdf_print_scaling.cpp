#include "export/pdf_print_scaling.h"

#include "export/pdf_memory.h"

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

} // namespace

QByteArray withPrintScalingNone(const QByteArray& pdf)
{
    return editedPdf([&](QPDF& document) {
        readPdf(document, "drawing", pdf);
        setPrintScalingNone(document);
    });
}
