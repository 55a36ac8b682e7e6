/*
 * Keeps the last save folder and format in function-local statics and runs the save dialog,
 * writing the drawing only once the dialog is accepted.
 */
#include "export/save_command.h"

#include "export/drawing_export.h"
#include "export/save_dialog.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString& rememberedFolder()
{
    // Initialised on first use, so the starting folder is the working folder at that moment.
    static QString folder = QDir::currentPath();
    return folder;
}

ExportFormat& rememberedFormat()
{
    static ExportFormat format = ExportFormat::Pdf;
    return format;
}

} // namespace

QString saveFolder() { return rememberedFolder(); }

void setSaveFolder(const QString& folder) { rememberedFolder() = folder; }

ExportFormat saveFormat() { return rememberedFormat(); }

void setSaveFormat(ExportFormat format) { rememberedFormat() = format; }

void saveDrawingAs(QWidget* parent, const PaperDrawing& drawing, const QString& baseName, const QString& title)
{
    SaveDrawingDialog dialog(parent, saveFolder(), baseName, saveFormat());
    if (dialog.exec() != QDialog::Accepted)
        return;
    exportDrawing(drawing, dialog.target(), title);
    // Remembered only after exportDrawing returns; a throw leaves both the folder and the format
    // unchanged.
    setSaveFolder(QFileInfo(dialog.target().path).absolutePath());
    setSaveFormat(dialog.target().format);
}
