#pragma once

#include <QStringList>

class QMimeData;
class QWidget;
class SunPictureWindow;

// Opens a picture file in a window "Snímek Slunce" of its own, closing with
// `parent`, and shows it. A file that cannot be opened is reported in the
// error box over `parent` (its name and the reason), and no window opens.
SunPictureWindow* openSunPictureWindow(const QString& path, QWidget* parent);

// The local files that a drag offers, in order; none for other data.
QStringList droppedFiles(const QMimeData* data);

// Lets `window` take drops of files: each file dropped on it opens in a
// window "Snímek Slunce" whose parent is `owner`. What the window otherwise
// does with the mouse and keys is not changed.
void acceptPictureDrops(QWidget* window, QWidget* owner);
