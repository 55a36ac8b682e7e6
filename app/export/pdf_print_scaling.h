#pragma once

#include <QByteArray>

// The PDF document with the viewer preference PrintScaling /None in its
// catalog, so that viewers print it at 100 % rather than fitted to the
// printer's paper, and with this program and its version named first in its
// producer. Throws CommandError "PDF nelze dokončit: …" with qpdf's reason
// when the document cannot be read, and MissingModuleError when the module
// of PDF files is missing.
QByteArray withPrintScalingNone(const QByteArray& pdf);
