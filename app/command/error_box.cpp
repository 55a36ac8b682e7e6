#include "command/error_box.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

QString applicationTitle() { return QStringLiteral("Tarmelová síť"); }

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(message), QMessageBox::Ok, parent);
    // Some desktop styles give dialog buttons icons; the window's buttons
    // show their text alone, and so does this one.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}
