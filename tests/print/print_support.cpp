#include "print_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace print_test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return condition();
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

DialogsSeen answerDialogsDuring(const std::function<void()>& action,
                                const std::function<bool(QPrintDialog&)>& handler)
{
    DialogsSeen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.errorBoxes.push_back({box->windowTitle(), box->text()});
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            // Answer each dialog once, after it has come up.
            if (!dialog->isVisible() || dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            PrintDialogSeen shown;
            if (QComboBox* printers = printerBox(*dialog)) {
                shown.printer = printers->currentText();
                for (int i = 0; i < printers->count(); ++i)
                    shown.printers << printers->itemText(i);
            } else {
                ADD_FAILURE() << "the print dialog has no printer box";
            }
            seen.printDialogs.push_back(shown);
            const bool print = handler(*dialog);
            QDialogButtonBox* buttons = ownButtons(*dialog);
            QPushButton* button = buttons ? buttons->button(print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                                          : nullptr;
            if (button) {
                button->click();
            } else {
                ADD_FAILURE() << "the print dialog has no " << (print ? "Print" : "Cancel") << " button";
                print ? dialog->accept() : dialog->reject();
            }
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
    emit printers->activated(index);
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
    return jobIds(runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                     QStringLiteral("-o"), queue}));
}

QStringList pendingJobs()
{
    return jobIds(runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                                     QStringLiteral("-o")}));
}

// ---- cups-pdf's folder ----

QString cupsPdfFolder()
{
    const passwd* user = getpwuid(getuid());
    return QDir(QString::fromLocal8Bit(user ? user->pw_dir : qgetenv("HOME").constData()))
        .filePath(QStringLiteral("PDF"));
}

FolderSnapshot::FolderSnapshot(QString folder)
    : folder_(std::move(folder))
{
    for (const QFileInfo& file : QDir(folder_).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        before_.insert(file.fileName(), file.lastModified());
}

QStringList FolderSnapshot::newFiles() const
{
    QStringList found;
    for (const QFileInfo& file : QDir(folder_).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        const auto old = before_.constFind(file.fileName());
        if (old == before_.cend() || old.value() != file.lastModified())
            found << file.absoluteFilePath();
    }
    return found;
}

} // namespace print_test
