/*
 * Provides the program's title and its modal error box.
 */
#include "error_box.h"

#include <QMessageBox>

QString applicationTitle() { return QStringLiteral("Tarmelová síť"); }

QString errorBoxText(const QString& message)
{
    // "Pole je prázdné" gains a "."; a message ending in ".", "!" or ")" is kept as it is.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}
