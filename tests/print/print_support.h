#pragma once

// What the print tests share: driving the print dialog and the error box,
// waiting on the scheduler's jobs, and finding cups-pdf's pages; reading and
// measuring them comes from the tests' support library.

#include "document_reading.h"
#include "external_tool.h"
#include "find_control.h"
#include "page_measuring.h"
#include "qstring_printing.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QComboBox;
class QPrintDialog;

namespace print_test {

// Running tools, and reading and measuring the printed pages.
using namespace test_support;

// Waits, while the event loop runs, until the condition holds or the time is
// up; returns the condition's last value.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// ---- The dialogs of a print command ----

// The printer combo box of a print dialog.
QComboBox* printerBox(QPrintDialog& dialog);

struct PrintDialogSeen {
    QString printer;        // the printer selected when it opened
    QStringList printers;   // the printers it offered
};

struct ErrorBoxSeen {
    QString title;
    QString text;
};

// What opened while an action ran.
struct DialogsSeen {
    std::vector<PrintDialogSeen> printDialogs;
    std::vector<ErrorBoxSeen> errorBoxes;
};

// Runs an action, answering every print dialog that opens meanwhile: the
// handler may change the dialog's settings and returns whether to press
// Print (true) or Cancel (false). Every error box is read and closed with OK;
// any other dialog fails the test and is closed.
DialogsSeen answerDialogsDuring(const std::function<void()>& action,
                                const std::function<bool(QPrintDialog&)>& handler);

// Selects a printer in a print dialog as the user would, by its combo box.
// Returns false when the dialog does not offer it.
bool choosePrinter(QPrintDialog& dialog, const QString& name);

// ---- The scheduler's jobs (lpstat on the scheduler that CUPS_SERVER names) ----

// The ids of a queue's jobs, finished or still to finish.
QStringList completedJobs(const QString& queue);
QStringList pendingJobs();

// ---- The PDFs that cups-pdf writes ----

// Where cups-pdf puts the pages of the user running the tests: PDF in the
// home directory of the passwd entry, as /etc/cups/cups-pdf.conf has it.
QString cupsPdfFolder();

// The PDF files of a folder at one moment, to tell which are new afterwards.
// A new scheduler numbers its jobs from 1 again, so a page may overwrite an
// older file of the same name: a file counts as new when its name is new or
// it has been written since.
class FolderSnapshot {
public:
    explicit FolderSnapshot(QString folder);
    QStringList newFiles() const;

private:
    QString folder_;
    QMap<QString, QDateTime> before_;
};

} // namespace print_test
