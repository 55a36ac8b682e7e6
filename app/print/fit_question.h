#pragma once

#include "paint/paper.h"

#include <cstdint>

class QPrinter;
class QWidget;

// Whether a drawing laid out at the printer's resolution fits the printable
// area of the printer's paper, drawn from its corner. When it does not, asks
// the user whether to print the part that fits anyway; returns true when the
// drawing fits or the user chose to print it anyway.
bool fitsOrPrintAnyway(QWidget* parent, const QPrinter& printer, const PaperDrawing& drawing,
                       std::int32_t resolution);
