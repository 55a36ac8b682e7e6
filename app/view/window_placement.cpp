#include "view/window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

int startWithin(int length, int start, int available)
{
    return length <= available ? start + (available - length) / 2 : start;
}

void place(QWidget& window, QSize wanted, QMargins frame)
{
    const QRect available = window.screen()->availableGeometry();
    const QSize size = sizeWithin(wanted, window.minimumSize(), frame, available);
    window.resize(size);
    // A window's position is that of its frame.
    window.move(framePosition(size.grownBy(frame), available));
}

// Places a window again once the window manager has framed it, for a window
// that opened before any of the program's windows had a frame to measure
// (the picture window opened from the command line along with the main
// window): its first placement left no room for the title bar. Ends itself
// at the first event that shows the frame.
class PlacementOnceFramed : public QObject {
public:
    PlacementOnceFramed(QWidget& window, QSize wanted)
        : QObject(&window)
        , wanted_(wanted)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
            return false;
        auto& window = static_cast<QWidget&>(*watched);
        const QMargins frame = frameMarginsOf(window);
        if (frame.isNull())
            return false;
        window.removeEventFilter(this);
        deleteLater();
        if (!window.screen()->availableGeometry().contains(window.frameGeometry()))
            place(window, wanted_, frame);
        return false;
    }

private:
    QSize wanted_;
};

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
    place(window, wanted, frame);
    if (frame.isNull())
        new PlacementOnceFramed(window, wanted);
}
