#pragma once

#include "on_demand/printing_calls.h"
#include "paint/paper.h"

#include <cstdint>

class QPrinter;

// The job that prints a drawing through the printing service (CUPS): the
// page made as a PDF document by the same drawing as a saved file's, and the
// job's options that ask for it as it is.

// Whether the printer sends its job to the printing service, rather than
// write a file of its own (Qt's PDF output).
bool sentThroughService(const QPrinter& printer);

// The job for a drawing laid out at `resolution` on a printer chosen in the
// print dialog: one page of the printer's paper, in its orientation, with
// the drawing from the corner of the page layout's printable area, as a
// QPainter on the printer would draw it. Its options ask the service for the
// page as it is, whatever the queue's defaults say (no scaling to fit the
// printable area, one page per sheet, no border), and carry the dialog's
// choices that Qt's printer holds: the paper, the copies, the sides of the
// sheet, the colour mode and the orientation. Throws CommandError when the
// page cannot be made.
PrintJob printJobFor(const QPrinter& printer, const PaperDrawing& drawing, std::int32_t resolution);
