#include "save_dialog_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QLineEdit* nameField(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

QPushButton* dialogButton(QFileDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(which) : nullptr;
}

// Clicks a button once the poll that found it has returned: a click may open
// a dialog of its own, which the poll could not answer while it is still
// running, as a timer does not fire again within its own handler.
void clickLater(QAbstractButton* button) { QTimer::singleShot(0, button, &QAbstractButton::click); }

// Chooses a filter as a user does, with the arrow keys on the list of file
// types, which tells the dialog that the user chose it.
void chooseFilter(QFileDialog& dialog, const QString& filter)
{
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    const int wanted = types ? types->findText(filter) : -1;
    if (wanted < 0) {
        ADD_FAILURE() << "the save dialog offers no filter " << filter.toStdString();
        return;
    }
    types->setFocus();
    while (types->currentIndex() != wanted) {
        const int before = types->currentIndex();
        QTest::keyClick(types, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        if (types->currentIndex() == before) {
            ADD_FAILURE() << "the list of file types does not move to " << filter.toStdString();
            return;
        }
    }
}

SaveDialogSeen seenOf(QFileDialog& dialog)
{
    QLineEdit* name = nameField(dialog);
    return {dialog.windowTitle(), dialog.directory().absolutePath(), name ? name->text() : QString(),
            dialog.nameFilters(), dialog.selectedNameFilter()};
}

void answerSaveDialog(QFileDialog& dialog, const SaveAnswer& answer, SaveSession& session)
{
    // Answer each dialog once, after it has come up; if it is still open
    // afterwards, the user gives up.
    if (!dialog.isVisible())
        return;
    if (dialog.property("answered").toBool()) {
        dialog.reject();
        return;
    }
    dialog.setProperty("answered", true);
    session.dialogs.push_back(seenOf(dialog));
    if (answer.filter)
        chooseFilter(dialog, *answer.filter);
    if (answer.name) {
        if (QLineEdit* name = nameField(dialog))
            name->setText(*answer.name);
        else
            ADD_FAILURE() << "the save dialog has no name field";
    }
    QPushButton* button = dialogButton(dialog, answer.save ? QDialogButtonBox::Save : QDialogButtonBox::Cancel);
    if (!button) {
        ADD_FAILURE() << "the save dialog has no " << (answer.save ? "Save" : "Cancel") << " button";
        dialog.reject();
        return;
    }
    clickLater(button);
}

void answerMessage(QMessageBox& box, const SaveAnswer& answer, SaveSession& session)
{
    if (box.property("answered").toBool())
        return;
    box.setProperty("answered", true);
    const MessageSeen seen{box.windowTitle(), box.text()};
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {
        session.questions.push_back(seen);
        clickLater(answer.replace ? yes : box.button(QMessageBox::No));
    } else if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        session.errorBoxes.push_back(seen);
        clickLater(ok);
    } else {
        ADD_FAILURE() << "a message box without Yes or OK: " << seen.text.toStdString();
        box.reject();
    }
}

} // namespace

SaveAnswer saveAs(const QString& name, std::optional<QString> filter, bool replace)
{
    return {std::move(filter), name, true, replace};
}

SaveAnswer saveProposal() { return {std::nullopt, std::nullopt, true, true}; }

SaveAnswer cancelSaving() { return {std::nullopt, std::nullopt, false, true}; }

SaveSession answerSaveDialogsDuring(const std::function<void()>& action, const SaveAnswer& answer)
{
    SaveSession session;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answerMessage(*box, answer, session);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            answerSaveDialog(*dialog, answer, session);
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            ADD_FAILURE() << "an unexpected dialog opened: " << other->metaObject()->className() << " "
                          << other->windowTitle().toStdString();
            other->reject();
        }
    });
    poll.start();
    action();
    poll.stop();
    return session;
}
