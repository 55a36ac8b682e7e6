#pragma once

// PDF documents that qpdf reads from memory and writes back to it, for the
// finishing touches on what Qt's PDF writer made.

#include <QByteArray>

#include <functional>

class QPDF;

// Reads `pdf` into `document` (named `name` in qpdf's messages).
void readPdf(QPDF& document, const char* name, const QByteArray& pdf);

// Runs `edit`, which reads documents and changes the one it is given, and
// returns that document written, its streams copied as they are. Throws
// CommandError "PDF nelze dokončit: …" with qpdf's reason when a document
// cannot be read or written.
QByteArray editedPdf(const std::function<void(QPDF& document)>& edit);
