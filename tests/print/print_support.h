#pragma once

// What the print tests share: driving the print dialog and the message
// boxes, and waiting on the scheduler's jobs; reading and measuring the
// printed pages comes from the tests' support library.

#include "document_reading.h"
#include "external_tool.h"
#include "find_control.h"
#include "page_measuring.h"
#include "qstring_printing.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QComboBox;
class QDialog;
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

struct QuestionSeen {
    QString title;
    QString text;
    QStringList buttons; // their texts
};

// What opened while an action ran.
struct DialogsSeen {
    std::vector<PrintDialogSeen> printDialogs;
    std::vector<ErrorBoxSeen> errorBoxes;
    std::vector<QuestionSeen> questions;
};

// Runs an action, answering every print dialog that opens meanwhile: the
// handler may change the dialog's settings and returns whether to press
// Print (true) or Cancel (false). Every error box (a message box with an OK
// button) is read and closed with OK. Every other message box is a question,
// read and answered with the button whose text is the given answer, after
// `beforeAnswer`, if given, has run; a question without such a button, and
// any other dialog, fails the test and is closed.
DialogsSeen answerDialogsDuring(const std::function<void()>& action,
                                const std::function<bool(QPrintDialog&)>& handler,
                                const QString& answer = {},
                                const std::function<void()>& beforeAnswer = {});

// Selects a printer in a print dialog as the user would, by its combo box.
// Returns false when the dialog does not offer it.
bool choosePrinter(QPrintDialog& dialog, const QString& name);

// Sets up the printer's properties, as the user would through the print
// dialog's Properties button: the setter gets the properties dialog and
// returns whether to press OK. Returns false when no properties dialog
// opened.
bool setPrinterProperties(QPrintDialog& dialog, const std::function<bool(QDialog&)>& setter);

// ---- The scheduler's jobs (lpstat on the scheduler that CUPS_SERVER names) ----

// The ids of a queue's jobs: finished, and still to finish.
QStringList completedJobs(const QString& queue);
QStringList pendingJobs(const QString& queue);

} // namespace print_test
