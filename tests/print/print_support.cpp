/*
 * Drives the modal dialogs of a print command from a test and reads the scheduler's job lists.
 * answerDialogsDuring runs the action while a 10 ms timer polls the active modal widget. It marks
 * each newly visible dialog and hands it by type to readErrorBox, answerQuestion or
 * answerPrintDialog, which record what they saw in one shared DialogsSeen and then close the
 * dialog. setPrinterProperties polls the same way for the nested properties dialog, and
 * choosePrinter works through the combo box that printerBox finds. completedJobs and pendingJobs
 * run lpstat and keep the first word of each line.
 */
#include "print_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace print_test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return condition();
        // qWait keeps processing events while it sleeps, so timers fire and dialogs can open and
        // close.
        QTest::qWait(50);
    }
    return true;
}

// ---- Dialogs ----

QComboBox* printerBox(QPrintDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("printers"));
}

namespace {

// The dialog's own Print and Cancel buttons; the printer properties dialog
// inside it has a button box of its own.
QDialogButtonBox* ownButtons(QPrintDialog& dialog)
{
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (box->window() == &dialog)
            return box;
    return nullptr;
}

} // namespace

namespace {

void readErrorBox(QMessageBox& box, DialogsSeen& seen)
{
    // Title and text are copied before OK is clicked, because the click closes the box.
    seen.errorBoxes.push_back({box.windowTitle(), box.text()});
    box.button(QMessageBox::Ok)->click();
}

void answerQuestion(QMessageBox& box, const QString& answer, DialogsSeen& seen)
{
    QuestionSeen question{box.windowTitle(), box.text(), {}};
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box.buttons()) {
        question.buttons << button->text();
        if (button->text() == answer)
            chosen = button;
    }
    seen.questions.push_back(question);
    if (chosen) {
        chosen->click();
    } else {
        ADD_FAILURE() << "a question without the answer \"" << answer.toStdString() << "\": "
                      << box.text().toStdString();
        // Rejecting a box that has no matching button lets the action leave its modal loop instead
        // of hanging.
        box.reject();
    }
}

void answerPrintDialog(QPrintDialog& dialog, const std::function<bool(QPrintDialog&)>& handler, DialogsSeen& seen)
{
    PrintDialogSeen shown;
    if (QComboBox* printers = printerBox(dialog)) {
        shown.printer = printers->currentText();
        for (int i = 0; i < printers->count(); ++i)
            shown.printers << printers->itemText(i);
    } else {
        ADD_FAILURE() << "the print dialog has no printer box";
    }
    // The dialog is recorded before the handler runs, so the printer noted is the one selected on
    // opening, not the one the handler picks.
    seen.printDialogs.push_back(shown);
    const bool print = handler(dialog);
    QDialogButtonBox* buttons = ownButtons(dialog);
    QPushButton* button = buttons ? buttons->button(print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel) : nullptr;
    if (button) {
        button->click();
    } else {
        ADD_FAILURE() << "the print dialog has no " << (print ? "Print" : "Cancel") << " button";
        // Accepting or rejecting directly still closes the dialog, so the action does not block.
        print ? dialog.accept() : dialog.reject();
    }
}

} // namespace

DialogsSeen answerDialogsDuring(const std::function<void()>& action,
                                const std::function<bool(QPrintDialog&)>& handler, const QString& answer,
                                const std::function<void()>& beforeAnswer)
{
    DialogsSeen seen;
    QTimer poll;
    poll.setInterval(10);
    // Dialogs usually block in their own nested event loops inside action(). Those loops still
    // deliver this timer's timeouts, which is how each dialog is answered before action() returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Answer each dialog once, after it has come up.
        if (!modal || !modal->isVisible() || modal->property("answered").toBool())
            return;
        // The mark is set before answering. A later tick, such as one delivered while the handler
        // or beforeAnswer processes events, then skips this same dialog.
        modal->setProperty("answered", true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // A box with an OK button is treated as an error box. Any other message box counts as
            // a question.
            if (box->button(QMessageBox::Ok)) {
                readErrorBox(*box, seen);
            } else {
                if (beforeAnswer)
                    beforeAnswer();
                answerQuestion(*box, answer, seen);
            }
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            answerPrintDialog(*dialog, handler, seen);
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            // Nothing else is expected to open; closing it keeps the test
            // from waiting on it for ever.
            ADD_FAILURE() << "an unexpected dialog opened: " << other->metaObject()->className() << " "
                          << other->windowTitle().toStdString();
            other->reject();
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

bool setPrinterProperties(QPrintDialog& dialog, const std::function<bool(QDialog&)>& setter)
{
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
    if (!button) {
        ADD_FAILURE() << "the print dialog has no Properties button";
        return false;
    }
    // The button runs the properties dialog modally and returns when it has
    // closed.
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The print dialog itself stays the active modal widget until the properties dialog
        // appears, so it is excluded. `opened` limits the setter to the first properties dialog.
        if (opened || !properties || properties == &dialog || !properties->isVisible())
            return;
        opened = true;
        setter(*properties) ? properties->accept() : properties->reject();
    });
    poll.start();
    button->click();
    poll.stop();
    return opened;
}

bool choosePrinter(QPrintDialog& dialog, const QString& name)
{
    QComboBox* printers = printerBox(dialog);
    if (!printers)
        return false;
    const int index = printers->findText(name, Qt::MatchExactly);
    if (index < 0)
        return false;
    // As a choice from the list: the dialog follows the box's activation.
    printers->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to look like a
    // user's pick.
    emit printers->activated(index);
    // Checking the text confirms the selection held after the dialog reacted to it.
    return printers->currentText() == name;
}

// ---- Jobs ----

namespace {

// The job ids of lpstat -o's lines ("queue-17  user  size  date").
QStringList jobIds(const QString& listing)
{
    QStringList ids;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts))
        ids << line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    return ids;
}

} // namespace

QStringList completedJobs(const QString& queue)
{
    // -W completed limits the listing to finished jobs, and -o limits it to the named queue.
    return jobIds(runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                     QStringLiteral("-o"), queue}));
}

QStringList pendingJobs(const QString& queue)
{
    return jobIds(runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                                     QStringLiteral("-o"), queue}));
}

} // namespace print_test
