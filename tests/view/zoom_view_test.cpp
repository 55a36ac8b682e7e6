// The zoomable view of a drawing: fitted at first and as it is resized,
// zoomed by the wheel about the mouse and by keys, within its limits, and
// panned by dragging and by keys.

#include "command/command_error.h"
#include "paint/screen_fit.h"
#include "view/zoom_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A drawing of a disk two inches across, 8 pixels from the corner at every
// resolution, with a label under it; refused above 4000 dpi.
PaperLayout twoInchDisk()
{
    return [](std::int32_t resolution) {
        if (resolution > 4000)
            throw CommandError(QStringLiteral("too large"));
        return PaperDrawing{50, [resolution](grid::Canvas& canvas) {
                                canvas.Ellipse(8, 8, 8 + 2 * resolution, 8 + 2 * resolution);
                                canvas.TextOut(8, 12 + 2 * resolution, "disk");
                            }};
    };
}

class ZoomViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        view = new ZoomView(&window);
        view->setGeometry(window.rect());
        view->setDrawing(twoInchDisk());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus();
    }

    // The point of the drawing, in inches, under a point of the viewport.
    QPointF inchesAt(QPointF point) const { return (point - QPointF(view->drawingOrigin())) / view->resolution(); }

    void wheel(QPointF at, int notches)
    {
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }

    QWidget window;
    ZoomView* view = nullptr;
};

TEST_F(ZoomViewTest, StartsFittedAndCentredAndFollowsItsSizeWhenFitted)
{
    const std::int32_t fit = fitToScreen(twoInchDisk(), view->fitArea().size()).resolution;
    EXPECT_EQ(view->resolution(), fit);
    EXPECT_TRUE(view->isFitted());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);

    view->resize(600, 500);
    EXPECT_GT(view->resolution(), fit);
    EXPECT_EQ(view->resolution(), fitToScreen(twoInchDisk(), view->fitArea().size()).resolution);
}

// The wheel zooms about the point under the mouse, which stays where it is;
// turning it back returns to the fitted drawing.
TEST_F(ZoomViewTest, TheWheelZoomsAboutThePointUnderTheMouse)
{
    const std::int32_t fit = view->resolution();
    // On the disk, right of and below its centre, where the zoomed drawing
    // can be scrolled to keep it.
    const QPointF mouse(230, 170);
    const QPointF under = inchesAt(mouse);
    wheel(mouse, 3);
    EXPECT_FALSE(view->isFitted());
    EXPECT_GE(view->resolution(), fit * 1.9);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    const QPointF now = inchesAt(mouse);
    EXPECT_NEAR(now.x(), under.x(), 1.5 / view->resolution());
    EXPECT_NEAR(now.y(), under.y(), 1.5 / view->resolution());

    wheel(mouse, -3);
    EXPECT_EQ(view->resolution(), fit);
    EXPECT_TRUE(view->isFitted());
}

TEST_F(ZoomViewTest, KeysZoomInTheWholeWindowWithinTheLimits)
{
    const std::int32_t fit = view->resolution();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
        std::int32_t resolution; // 0: larger than the fit and below the limit
    } rows[] = {
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier, 1, 0},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, 1, 0},
        {"+ in the view", Qt::Key_Plus, Qt::NoModifier, 1, 0},
        {"up to the limit", Qt::Key_Plus, Qt::ControlModifier, 40, fit * ZoomView::zoomLimit},
        {"Ctrl+0 fits", Qt::Key_0, Qt::ControlModifier, 1, fit},
        {"Ctrl+- not below the fit", Qt::Key_Minus, Qt::ControlModifier, 3, fit},
    };
    // A control elsewhere in the window has the focus for the shortcuts.
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* target = row.modifiers == Qt::NoModifier ? static_cast<QWidget*>(view) : &other;
        target->setFocus();
        for (int i = 0; i < row.presses; ++i)
            QTest::keyClick(target, row.key, row.modifiers);
        if (row.resolution != 0) {
            EXPECT_EQ(view->resolution(), row.resolution);
        } else {
            EXPECT_GT(view->resolution(), fit);
            EXPECT_LT(view->resolution(), fit * ZoomView::zoomLimit);
            view->fitToWindow();
        }
    }
    EXPECT_TRUE(view->isFitted());
}

// Zoomed, the drawing moves with the mouse that drags it and with the arrow
// keys, and a new size keeps the resolution.
TEST_F(ZoomViewTest, ZoomedItPansByDraggingAndKeysAndKeepsItsResolution)
{
    view->zoomIn();
    view->zoomIn();
    view->zoomIn();
    const std::int32_t zoomed = view->resolution();
    const QPoint origin = view->drawingOrigin();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, {200, 150});
    QMouseEvent move(QEvent::MouseMove, QPointF(170, 130), view->viewport()->mapToGlobal(QPointF(170, 130)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, {170, 130});
    EXPECT_EQ(view->drawingOrigin(), origin + QPoint(-30, -20));

    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_LT(view->drawingOrigin().x(), origin.x() - 30);
    QTest::keyClick(view, Qt::Key_Home);

    view->resize(500, 400);
    EXPECT_EQ(view->resolution(), zoomed);
    EXPECT_FALSE(view->isFitted());
}

// A layout that refuses a resolution leaves the view as it was.
TEST_F(ZoomViewTest, AResolutionTheLayoutRefusesIsNotShown)
{
    view->resize(1600, 1400);
    const std::int32_t fit = view->resolution();
    ASSERT_GT(fit * ZoomView::zoomLimit, 4000);
    for (int i = 0; i < 40; ++i)
        view->zoomIn();
    EXPECT_LE(view->resolution(), 4000);
    EXPECT_GT(view->resolution(), fit);
}

} // namespace
