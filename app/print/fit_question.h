#pragma once

#include "paint/paper.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

#include <cstdint>
#include <optional>

class QPrinter;
class QWidget;

// Whether a drawing laid out at the printer's resolution fits the printable
// area of the printer's paper, drawn from its corner. When it does not, asks
// the user whether to print the part that fits anyway, saying on which of
// the printer's papers the whole drawing would fit; returns true when the
// drawing fits or the user chose to print it anyway.
bool fitsOrPrintAnyway(QWidget* parent, const QPrinter& printer, const PaperDrawing& drawing,
                       std::int32_t resolution);

// The paper that holds a drawing of the given size in millimetres, drawn
// from the corner of its printable area, among the papers a printer offers
// (`offered`; the ISO sizes A5 to A0 when it names none): the smallest ISO A
// size that does, else the smallest other paper by area that does; nothing
// when none does. Every paper is taken in the orientation and with the
// margins of the current page layout, as printers keep their margins from
// one paper to another.
std::optional<QPageSize> paperToHold(QSizeF drawingMm, const QPageLayout& current, const QList<QPageSize>& offered);
