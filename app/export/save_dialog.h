#pragma once

#include "export/export_target.h"

#include <QFileDialog>

// The dialog that asks where to save a drawing, with the filters for PDF and
// SVG. It is Qt's own file dialog rather than the desktop's, so that it
// behaves the same on every desktop and the name it accepts is the one
// checked here: the typed name's suffix decides the format (see
// exportTarget), and a file of the name it leads to is replaced only when
// the user confirms it.
class SaveDrawingDialog : public QFileDialog {
    Q_OBJECT

public:
    // Opens in a folder, proposing a PDF named baseName + ".pdf".
    SaveDrawingDialog(QWidget* parent, const QString& folder, const QString& baseName);

    // The file and format chosen; meaningful once the dialog is accepted.
    const ExportTarget& target() const { return target_; }

    void accept() override;

private:
    bool replaceConfirmed(const QString& path);

    ExportTarget target_;
};
