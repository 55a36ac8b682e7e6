#include "print/print_dialog.h"

#include <QPrintDialog>

namespace {

// Qt's dialog for CUPS printers shows its "Print range" group (all pages, a
// range, a "Pages" field and odd or even pages) whatever its options say,
// and shows it again each time it is shown, so the group is hidden after
// that.
class OnePagePrintDialog final : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        if (QWidget* range = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
            range->hide();
    }
};

} // namespace

bool execPrintDialog(QPrinter& printer, QWidget* parent)
{
    OnePagePrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}
