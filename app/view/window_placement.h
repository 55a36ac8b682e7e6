#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's windows open on a screen, so that a window taller or
// wider than the screen still shows its title bar and its tool bar: the
// window manager lets a window be moved by its title bar only.

// The top-left corner for a window's frame (the window with the window
// manager's title bar and borders) of the given size in a screen's
// available area (the screen less its panels): centred across and down
// where the frame fits that way, at the area's left or top edge where it
// does not.
QPoint framePosition(QSize frame, QRect available);

// A window's size that keeps its frame within the available area: the
// wanted size where it fits, less what does not, but never below the
// window's minimum size.
QSize sizeWithin(QSize wanted, QSize minimum, QMargins frame, QRect available);

// The margins of a shown window's frame around its client area, as the
// window manager drew them; none before the window is shown or without a
// window manager.
QMargins frameMarginsOf(const QWidget& window);

// Sizes (to at most `wanted`) and places a window that is not shown yet on
// its screen's available area, its frame taken to have the given margins:
// those of another window of the program that is shown already, as the
// window manager draws the same frame around each of them.
void placeOnScreen(QWidget& window, QSize wanted, QMargins frame);
