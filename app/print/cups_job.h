#pragma once

class QPrinter;

// What a page sent through the printing service (CUPS) asks of it, and
// whether the service took the job. On a printer that writes a file itself
// (Qt's PDF output) these do nothing.

// Whether the printer sends its job to the printing service, rather than
// write a file of its own.
bool sentThroughService(const QPrinter& printer);

// Asks for the page as it is: no scaling to fit the printable area and one
// page per sheet, whatever the queue's defaults or the print dialog's
// properties would say.
void requestTrueSize(QPrinter& printer);

// Forgets the status of this thread's earlier requests to the printing
// service; called just before the job is sent, so that the status read after
// it is the job's own.
void forgetServiceStatus();

// Throws CommandError with the service's reason when the job that the
// printer has just sent was not taken. A job that waits in a paused queue
// has been taken.
void requireJobTaken(const QPrinter& printer);
