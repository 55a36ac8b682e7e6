#include "first_paint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Waits until the X server has handled every request sent so far: a request
// with a reply, answered in order, follows them all.
void roundTrip()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::fputs("first-paint: not on Qt's xcb platform\n", stderr);
        std::exit(2);
    }
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// A window's paint of its whole surface runs in one go, the window and its
// children, and its backing store is flushed to the server right after;
// what is queued during the paint runs after that flush.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A paint before the window is exposed does not reach the screen.
        if (event->type() != QEvent::Paint || !window_.windowHandle() || !window_.windowHandle()->isExposed())
            return false;
        window_.removeEventFilter(this);
        QTimer::singleShot(0, this, [] {
            roundTrip();
            std::printf("first-paint %lld\n", monotonicNanoseconds());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void reportFirstPaint(QWidget& window) { new FirstPaint(window); }
