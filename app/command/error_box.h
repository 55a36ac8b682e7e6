#pragma once

#include <QString>

class QWidget;

// The program's title: the window's caption and the error box's.
QString applicationTitle();

// The text the error box shows for a message: the message, with a "." added
// when its last character sorts after ".".
QString errorBoxText(const QString& message);

// The one error display of the program: a modal box with an OK button and an
// error icon, captioned with the program's title. Returns when it is closed.
void showError(QWidget* parent, const QString& message);
