/*
 * Shows Qt's print dialog for the printer, with paper size and collation options, and returns
 * whether the user accepted it.
 */
#include "print_dialog.h"

#include <QPrintDialog>

bool execPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}
