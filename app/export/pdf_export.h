#pragma once

#include "export/export_page.h"
#include "paint/paper.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPoint>
#include <QString>

// A one-page PDF of the drawing, laid out for the given resolution, on a
// page of the layout: the drawing's corner, its (0, 0), lies `origin` pixels
// right of and below the corner of the layout's printable area (inside its
// margins). Text stays text, in its embedded font. Throws CommandError when
// Qt's PDF writer cannot start.
QByteArray pdfPage(const PaperDrawing& drawing, const QPageLayout& layout, QPoint origin, int dpi,
                   const QString& title);

// The saved file's PDF: the drawing on the page and at the place that
// exportPage gives, without margins of its own, titled and asking viewers
// to print it at 100 %. Throws CommandError as pdfPage does, or when the
// document cannot be marked (see pdf_print_scaling.h).
QByteArray pdfDocument(const PaperDrawing& drawing, const ExportPage& page, int dpi, const QString& title);

// What the PDFs the program writes name as their creator: the program and its
// version, "Tarmelová síť 1.0.0".
QString pdfCreator();
