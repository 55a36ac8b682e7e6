#pragma once

class QPrinter;
class QWidget;

// Shows the print dialog on a printer: the printer, its settings, the paper
// and the number of copies, but no page range, no selection and no printing
// to a file, as the job is always the one page. Returns whether the user
// accepted it; the dialog has then put the choices into the printer.
//
// Print asks the printing service first (see print_service.h), as taking the
// choice makes Qt ask it: when the service does not answer in time, has
// ended, or no longer has the chosen printer, the dialog closes as if
// cancelled and this throws CommandError saying so. The printer may then
// hold what was chosen in the dialog.
bool execPrintDialog(QPrinter& printer, QWidget* parent);
