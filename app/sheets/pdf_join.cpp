#include "sheets/pdf_join.h"

#include "export/pdf_memory.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

QByteArray withPagesAppended(const QByteArray& first, const QByteArray& second)
{
    // The pages' streams are read from the second document as the joined
    // one is written: it lives until then.
    QPDF more;
    return editedPdf([&](QPDF& document) {
        readPdf(document, "first", first);
        readPdf(more, "second", second);
        QPDFPageDocumentHelper pages(document);
        // A page of another document is copied into this one as it is added.
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(more).getAllPages())
            pages.addPage(page, false);
    });
}
