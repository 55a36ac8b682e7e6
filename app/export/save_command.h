#pragma once

#include "export/export_target.h"
#include "paint/paper.h"

#include <QString>

class QWidget;

// The folder the save dialog opens in: the one a drawing was last saved in,
// shared by every window for as long as the program runs; at first the
// current working folder.
QString saveFolder();
void setSaveFolder(const QString& folder);

// The format the save dialog starts with: the one a drawing was last saved
// in, shared and kept the same way; at first PDF.
ExportFormat saveFormat();
void setSaveFormat(ExportFormat format);

// The save command of a window: the save dialog, proposing a file named
// baseName in the save format and folder, then the drawing, laid out for
// exportResolution, written to the file chosen in the format its name says,
// with a title. A cancelled dialog writes nothing. Throws CommandError when
// the file cannot be written, leaving the file, the save folder and the
// save format as they were.
void saveDrawingAs(QWidget* parent, const PaperDrawing& drawing, const QString& baseName, const QString& title);
