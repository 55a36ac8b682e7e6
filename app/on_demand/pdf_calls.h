#pragma once

// The seam of PDF files: finishing the PDF documents that Qt's PDF writer
// makes, with libqpdf, in the module tarmelova-pdf.so (see seam.h).

#include "on_demand/seam.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// A document, or why it could not be made: qpdf's reason.
struct PdfReply {
    QByteArray pdf;
    QString error; // empty when `pdf` is the document

    static PdfReply failure(const char* why) { return {{}, QString::fromLocal8Bit(why)}; }
};

// markPrintScalingNone: the document with the viewer preference
// PrintScaling /None in its catalog, so that viewers print it at 100 %
// rather than fitted to the printer's paper, and this program and its
// version named first in its producer.
// appendPages: the document `first` with the pages of each of `more` after
// its own, in order: its catalog, with its viewer preferences, and its
// document information are those of `first`; each page comes with
// everything it uses (its content, fonts and resources), whose compressed
// streams are copied as they are.
#define TARMELOVA_PDF_CALLS(CALL, SEAM)                                                                         \
    CALL(SEAM, PdfReply, markPrintScalingNone, (const QByteArray& pdf), (pdf))                                   \
    CALL(SEAM, PdfReply, appendPages, (const QByteArray& first, const QByteArrayList& more), (first, more))

TARMELOVA_DECLARE_SEAM(pdf, TARMELOVA_PDF_CALLS)
