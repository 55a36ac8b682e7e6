// Every window of the program as it opens on a real X server's screen with a
// window manager (run by on_screen_smoke.sh at a screen size of its choice):
// its frame's top-left corner, which the window manager lets it be moved by,
// in the screen's available area, the whole frame there when the window is
// not larger than the screen, and every button wholly on the screen. The
// main window, the dialog "Poloha Slunce" from its button "Datum…", and the
// window "Síť pro datum" from the dialog's button.

#include "observation/date_grid_window.h"
#include "observation/sun_position_dialog.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString rectText(const QRect& r)
{
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Waits until the window manager has framed the window and Qt knows where.
void waitForFrame(QWidget& window)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }))
        << window.windowTitle().toStdString() << " got no frame";
}

void expectOnScreen(QWidget& window)
{
    ASSERT_NO_FATAL_FAILURE(waitForFrame(window));
    const QScreen* screen = window.screen();
    const QRect available = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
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
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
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

} // namespace
