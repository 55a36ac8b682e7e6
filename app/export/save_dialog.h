#pragma once

#include "export/export_target.h"

#include <QFileDialog>

// The dialog that asks where to save a drawing, with a filter for each
// format. It is Qt's own file dialog rather than the desktop's, so that it
// behaves the same on every desktop and the name it accepts is the one
// checked here: the typed name's suffix decides the format (see
// exportTarget), and a file of the name it leads to is replaced only when
// the user confirms it.
class SaveDrawingDialog : public QFileDialog {
    Q_OBJECT

public:
    // Opens in a folder with a format's filter chosen, proposing the name
    // baseName with that format's suffix. Choosing another filter changes
    // the suffix of a name that ends in the other one to its own.
    SaveDrawingDialog(QWidget* parent, const QString& folder, const QString& baseName,
                      ExportFormat format = ExportFormat::Pdf);

    // The file and format chosen; meaningful once the dialog is accepted.
    const ExportTarget& target() const { return target_; }

    void accept() override;

private:
    void filterChosen(const QString& filter);
    bool replaceConfirmed(const QString& path);

    ExportTarget target_;
};
