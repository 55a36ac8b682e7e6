#pragma once

class QPrinter;
class QWidget;

// Shows the print dialog on a printer: the printer, its settings, the paper
// and the number of copies, but no page range, no selection and no printing
// to a file, as the job is always the one page. Returns whether the user
// accepted it; the dialog has then put the choices into the printer.
bool execPrintDialog(QPrinter& printer, QWidget* parent);
