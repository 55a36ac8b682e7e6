#include "print/print_dialog.h"

#include "command/command_error.h"
#include "print/print_service.h"

#include <QPrintDialog>
#include <QPrinter>

#include <optional>

namespace {

// Qt's dialog for CUPS printers shows its "Print range" group (all pages, a
// range, a "Pages" field and odd or even pages) whatever its options say,
// and shows it again each time it is shown, so the group is hidden after
// that. This relies on Qt's internals, to be checked after an upgrade of Qt:
// QPrintDialogPrivate::updateWidgets() (qprintdialog_unix.cpp, Qt 6.4), run
// each time the dialog is shown, makes the group visible when the options
// leave out PrintPageRange and the printer can select pages itself, as CUPS
// printers can; the group is the widget "gbPrintRange" of Qt's own form for
// the dialog. The override can go once Qt keeps the group hidden without
// PrintPageRange: the print queue test
// TheDialogOffersNoPageRangeSelectionOrPrintingToAFile passes without it then.
//
// Print asks the printing service before Qt takes the choice.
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

    // Qt 6.4's accept() asks libcups for the chosen printer on this thread,
    // without a deadline.
    void accept() override
    {
        refusal_ = serviceRefusal(askPrintService(), printer()->printerName());
        if (refusal_)
            reject();
        else
            QPrintDialog::accept();
    }

    // Why Print did not take the choice, if it did not.
    const std::optional<QString>& refusal() const { return refusal_; }

private:
    std::optional<QString> refusal_;
};

} // namespace

bool execPrintDialog(QPrinter& printer, QWidget* parent)
{
    OnePagePrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (dialog.refusal())
        throw CommandError(*dialog.refusal());
    return accepted;
}
