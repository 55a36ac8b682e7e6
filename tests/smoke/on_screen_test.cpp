// Every window of the program as it opens on a real X server's screen with a
// window manager (run by on_screen_smoke.sh at a screen size of its choice),
// as the X server and the window manager place it:
// its frame's top-left corner, which the window manager lets it be moved by,
// in the screen's available area, the whole frame there when the window is
// not larger than the screen, and every button wholly on the screen. The
// main window, the dialog "Poloha Slunce" from its button "Datum…", the
// window "Síť pro datum" from the dialog's button, the window "Deník
// pozorování" from its other button, and the window "Snímek Slunce" opened
// from the command line with the main window.

#include "image/sun_picture_window.h"
#include "logbook/logbook_window.h"
#include "observation/date_grid_window.h"
#include "observation/sun_position_dialog.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// How long the window manager may take to frame a window on a busy machine.
constexpr int frameDeadlineMs = 30000;

xcb_connection_t* xConnection() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

xcb_atom_t frameExtentsAtom()
{
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(xConnection(), xcb_intern_atom(xConnection(), 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Where a window lies on the screen as the X server and the window manager
// have it, asked of them rather than of Qt, which may learn of the frame
// late: its client area (the window's own surface) on the root window, and
// its frame, the client area widened by the extents that the window manager
// announces once it has framed the window.
struct Placement {
    QRect client;
    QRect frame;
};

std::optional<Placement> placementOf(QWidget& window)
{
    xcb_connection_t* c = xConnection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_property_reply_t* extents =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, frameExtentsAtom(), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    std::optional<Placement> placement;
    if (extents && geometry && xcb_get_property_value_length(extents) == 4 * 4) {
        const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents));
        xcb_translate_coordinates_reply_t* onRoot =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr);
        if (onRoot) {
            const QRect client(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
            const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]);
            const int top = static_cast<int>(e[2]), bottom = static_cast<int>(e[3]);
            placement = Placement{client, client.adjusted(-left, -top, right, bottom)};
        }
        std::free(onRoot);
    }
    std::free(extents);
    std::free(geometry);
    return placement;
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Waits until the window manager has framed the window.
std::optional<Placement> waitForFrame(QWidget& window)
{
    std::optional<Placement> placement;
    const bool framed = QTest::qWaitFor(
        [&] {
            placement = window.isVisible() ? placementOf(window) : std::nullopt;
            return placement.has_value();
        },
        frameDeadlineMs);
    EXPECT_TRUE(framed) << window.windowTitle().toStdString() << " got no frame";
    return placement;
}

// Waits until the window manager has framed the window and the frame lies
// within the screen's available area, for a window that places itself again
// once it is framed. Whether it got there, expectOnScreen says.
void waitUntilWithinScreen(QWidget& window)
{
    const QRect available = window.screen()->availableGeometry();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            const std::optional<Placement> placement = window.isVisible() ? placementOf(window) : std::nullopt;
            return placement && available.contains(placement->frame);
        },
        frameDeadlineMs));
}

void expectOnScreen(QWidget& window)
{
    const std::optional<Placement> placement = waitForFrame(window);
    ASSERT_TRUE(placement);
    const QScreen* screen = window.screen();
    const QRect available = screen->availableGeometry();
    const QRect frame = placement->frame;
    SCOPED_TRACE(QStringLiteral("%1: frame %2 in %3")
                     .arg(window.windowTitle(), rectText(frame), rectText(available))
                     .toStdString());
    std::printf("%s: frame %s on a screen of %s\n", qPrintable(window.windowTitle()), qPrintable(rectText(frame)),
                qPrintable(rectText(screen->geometry())));
    EXPECT_TRUE(available.contains(frame.topLeft()));
    if (frame.width() <= available.width() && frame.height() <= available.height()) {
        EXPECT_TRUE(available.contains(frame));
    }
    int buttons = 0;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() != &window || !button->isVisibleTo(&window))
            continue;
        ++buttons;
        // A button in a scrolled panel is reached by scrolling: the panel's
        // viewport must be on the screen.
        QWidget* shown = button;
        for (QWidget* w = button->parentWidget(); w && w != &window; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w))
                shown = scroll->viewport();
        const QRect onScreen(placement->client.topLeft() + shown->mapTo(&window, QPoint(0, 0)), shown->size());
        EXPECT_TRUE(screen->geometry().contains(onScreen))
            << button->objectName().toStdString() << " \"" << button->text().toStdString() << "\" at "
            << rectText(onScreen).toStdString();
    }
    EXPECT_GT(buttons, 0);
}

TEST(OnScreen, EveryWindowOpensWithItsButtonsOnTheScreen)
{
    TForm1 form;
    form.show();
    {
        SCOPED_TRACE("the main window");
        expectOnScreen(form);
    }

    // The dialog is modal: it is looked at from a timer while it runs, and
    // its button for the grid closes it and opens the window.
    bool sawDialog = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<SunPositionDialog*>(QApplication::activeModalWidget());
        if (!dialog || sawDialog)
            return;
        sawDialog = true;
        SCOPED_TRACE("the dialog");
        expectOnScreen(*dialog);
        dialog->findChild<QAbstractButton*>(QStringLiteral("dateGrid"))->click();
    });
    poll.start();
    form.findChild<QAbstractButton*>(QStringLiteral("datum"))->click();
    poll.stop();
    ASSERT_TRUE(sawDialog);

    const QList<DateGridWindow*> grids = form.findChildren<DateGridWindow*>();
    ASSERT_EQ(grids.size(), 1);
    SCOPED_TRACE("the window Síť pro datum");
    expectOnScreen(*grids.front());
}

// The window "Deník pozorování" from the dialog's button "Deník…", on a log
// in a folder of the test's own.
TEST(OnScreen, TheLogWindowOpensWithItsButtonsOnTheScreen)
{
    const QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    TForm1 form;
    form.show();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<SunPositionDialog*>(QApplication::activeModalWidget()))
            dialog->findChild<QAbstractButton*>(QStringLiteral("logbook"))->click();
    });
    poll.start();
    form.findChild<QAbstractButton*>(QStringLiteral("datum"))->click();
    poll.stop();
    const QList<LogbookWindow*> logs = form.findChildren<LogbookWindow*>();
    ASSERT_EQ(logs.size(), 1);
    ASSERT_NE(logs.front()->log(), nullptr);
    waitUntilWithinScreen(*logs.front());
    SCOPED_TRACE("the window Deník pozorování");
    expectOnScreen(*logs.front());
    qunsetenv("XDG_DATA_HOME");
}

// As `tarmelova-sit FILE` opens a picture: the main window shown, and the
// picture's window opened at once, before the window manager has framed
// any window of the program, so that no frame can be measured yet.
TEST(OnScreen, APictureOpenedFromTheCommandLineOpensWithItsButtonsOnTheScreen)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A bright disk on a dark sky, as large as a camera's photo.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::black);
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 220, 200));
        painter.drawEllipse(QPointF(2000, 1500), 1200, 1200);
    }
    const QString path = folder.filePath(QStringLiteral("slunce.png"));
    ASSERT_TRUE(photo.save(path));

    TForm1 form;
    form.show();
    SunPictureWindow* window = form.openPicture(path);
    ASSERT_NE(window, nullptr);
    waitUntilWithinScreen(*window);
    SCOPED_TRACE("the window Snímek Slunce");
    expectOnScreen(*window);
    // Unlike the main window, whose size is fixed, it shrinks to the screen:
    // its whole frame, with the bottom of its side panel, is on the screen.
    const std::optional<Placement> placement = placementOf(*window);
    ASSERT_TRUE(placement);
    EXPECT_TRUE(window->screen()->availableGeometry().contains(placement->frame))
        << rectText(placement->frame).toStdString();
}

} // namespace
