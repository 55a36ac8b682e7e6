#pragma once

#include "export/export_page.h"
#include "paint/paper.h"

#include <QByteArray>
#include <QString>

// A one-page PDF of the drawing, laid out for the given resolution, on the
// page and at the place that exportPage gives, without margins of its own;
// text stays text, in its embedded font. It carries a title and asks viewers
// to print it at 100 %.
QByteArray pdfDocument(const PaperDrawing& drawing, const ExportPage& page, int dpi, const QString& title);

// What the PDFs the program writes name as their creator: the program and its
// version, "Tarmelová síť 1.0.0".
QString pdfCreator();
