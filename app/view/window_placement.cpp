#include "view/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

int startWithin(int length, int start, int available)
{
    return length <= available ? start + (available - length) / 2 : start;
}

} // namespace

QPoint framePosition(QSize frame, QRect available)
{
    return {startWithin(frame.width(), available.left(), available.width()),
            startWithin(frame.height(), available.top(), available.height())};
}

QSize sizeWithin(QSize wanted, QSize minimum, QMargins frame, QRect available)
{
    const QSize room = available.size().shrunkBy(frame);
    return wanted.boundedTo(room).expandedTo(minimum);
}

QMargins frameMarginsOf(const QWidget& window)
{
    if (!window.isVisible())
        return {};
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void placeOnScreen(QWidget& window, QSize wanted, QMargins frame)
{
    const QScreen* screen = window.screen();
    if (!screen) {
        window.resize(wanted.expandedTo(window.minimumSize()));
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize size = sizeWithin(wanted, window.minimumSize(), frame, available);
    window.resize(size);
    // A window's position is that of its frame.
    window.move(framePosition(size.grownBy(frame), available));
}
