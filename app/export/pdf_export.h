#pragma once

#include "paint/paper.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

// A one-page PDF of the drawing, laid out for the given resolution and drawn
// from the corner of a page of the given size, without margins; text stays
// text. It carries a title and asks viewers to print it at 100 %.
QByteArray pdfDocument(const PaperDrawing& drawing, const QPageSize& page, int dpi, const QString& title);
