#pragma once

class QPrinter;

// What a page sent through the printing service (CUPS) asks of it. On a
// printer that writes a file itself (Qt's PDF output) this does nothing.

// Asks for the page as it is: no scaling to fit the printable area and one
// page per sheet, whatever the queue's defaults or the print dialog's
// properties would say.
void requestTrueSize(QPrinter& printer);
