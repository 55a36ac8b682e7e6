#pragma once

#include "tform1.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

// What an error box showed before it was closed with OK.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Runs an action; the first message box that opens while it runs is read and
// closed with its OK button.
inline std::optional<ShownBox> closeBoxDuring(const std::function<void()>& action)
{
    std::optional<ShownBox> shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || shown)
            return;
        shown = ShownBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    poll.stop();
    return shown;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The program's window, shown and active, with what it last painted at hand.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    template <class W>
    W* control(const char* name)
    {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The window's client area as last painted, without painting it again.
    QImage picture() { return form.screen()->grabWindow(form.winId()).toImage(); }

    // Types a key into whatever has the focus, as the keyboard would.
    void typeKey(char key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keyClick(target, key);
    }

    TForm1 form;
};

// Whether a pixel is drawn in black, as the grid's lines are.
inline bool isInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 100;
}

// The first inked pixel on a row, scanning from x to the right, or -1.
inline int firstInkOnRow(const QImage& image, int y, int x = 0)
{
    for (; x < image.width(); ++x)
        if (isInk(image, x, y))
            return x;
    return -1;
}

// The first inked pixel on a column, scanning down from y, or -1.
inline int firstInkOnColumn(const QImage& image, int x, int y)
{
    for (; y < image.height(); ++y)
        if (isInk(image, x, y))
            return y;
    return -1;
}

// The length of the inked run on a row starting at x.
inline int inkRun(const QImage& image, int y, int x)
{
    int n = 0;
    while (x + n < image.width() && isInk(image, x + n, y))
        ++n;
    return n;
}
