#pragma once

#include "export/export_target.h"
#include "paint/paper.h"

#include <QString>

#include <cstdint>

// The resolution a saved drawing is laid out for: what a print on a 1200-dpi
// printer would put on paper.
inline constexpr std::int32_t exportResolution = 1200;

// Writes a drawing laid out for exportResolution to a file in a format, with
// its scale bar, on the page and at the place that exportPage picks, with a
// title. The file is replaced
// only once the new one is complete; throws CommandError, leaving the file as
// it was, when it cannot be written.
void exportDrawing(const PaperDrawing& drawing, const ExportTarget& target, const QString& title);
