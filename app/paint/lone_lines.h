#pragma once

#include <QLine>
#include <QVector>

// Takes out of `lines` the slanted segments (neither level nor upright) whose
// two ends touch no end of another segment in `lines`, such as the ticks
// across a grid's lines, and returns them; the others stay, in their order.
QVector<QLine> takeLoneSlantedLines(QVector<QLine>& lines);
