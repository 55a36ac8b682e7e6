/*
 * Shows a drawing laid out for paper at a chosen resolution, scrolling and zooming it. setDrawing
 * and resizeEvent run findFit to learn the fitting resolution, then layOut, which replaces
 * drawing_, bounds_ and resolution_ together. updateScrollBars must follow layOut, since the
 * scroll ranges come from bounds_. drawingOrigin turns the scroll values and bounds_ into the
 * point where paintEvent draws. zoomTo runs the inverse of drawingOrigin to set the scroll bars so
 * that a chosen point of the drawing stays under the anchor.
 */
#include "view/zoom_view.h"

#include "command/command_error.h"
#include "paint/fonts.h"
#include "paint/qt_canvas.h"
#include "paint/screen_fit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Each step of the wheel or the keys zooms by this factor, at least by one
// dot per inch.
constexpr double zoomStep = 1.25;
// The angle of a wheel's notch, in eighths of a degree (QWheelEvent).
constexpr int wheelNotch = 120;
// The scroll bars' step for an arrow key, in pixels.
constexpr int arrowStep = 40;

} // namespace

ZoomView::ZoomView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(arrowStep);
    verticalScrollBar()->setSingleStep(arrowStep);

    // Anywhere in the window, as a desktop program's zoom keys are.
    const auto shortcut = [this](const QKeySequence& keys, void (ZoomView::*command)()) {
        // Each shortcut is a child of the view, so it lives and ends with it.
        auto* s = new QShortcut(keys, this, this, command);
        s->setContext(Qt::WindowShortcut);
    };
    shortcut(QKeySequence::ZoomIn, &ZoomView::zoomIn);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &ZoomView::zoomIn);
    shortcut(QKeySequence::ZoomOut, &ZoomView::zoomOut);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), &ZoomView::fitToWindow);
}

QRect ZoomView::fitArea() const
{
    // The viewport as it is without scroll bars, which a fitted drawing
    // never needs.
    return QRect(QPoint(0, 0), maximumViewportSize()).adjusted(margin, margin, -margin, -margin);
}

void ZoomView::setDrawing(const PaperLayout& layout)
{
    // layOut changes nothing when it fails, so drawing_, bounds_ and resolution_ still belong to
    // this previous layout; restoring it and running findFit again keeps all four consistent.
    const PaperLayout previous = layout_;
    layout_ = layout;
    findFit();
    // A zoomed view keeps its resolution within the new drawing's limits: with a fitting
    // resolution of 50 and zoomLimit 16, a resolution of 1000 becomes 800.
    const std::int32_t wanted =
        fitted_ ? fittingResolution_ : std::clamp(resolution_, fittingResolution_, fittingResolution_ * zoomLimit);
    if (!layOut(wanted) && !layOut(fittingResolution_)) {
        layout_ = previous;
        findFit();
        throw CommandError(QStringLiteral("Kresbu nelze zobrazit"));
    }
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

void ZoomView::findFit()
{
    // Without a layout, fittingResolution_ keeps its value.
    if (layout_)
        fittingResolution_ = fitToScreen(layout_, fitArea().size()).resolution;
}

bool ZoomView::layOut(std::int32_t resolution)
{
    try {
        // Every member is assigned only after the layout has returned a drawing, so a CommandError
        // leaves the view showing what it showed.
        PaperDrawing drawing = layout_(resolution);
        bounds_ = paperBounds(drawing, resolution);
        drawing_ = std::move(drawing);
        resolution_ = resolution;
        return true;
    } catch (const CommandError&) {
        return false;
    }
}

void ZoomView::updateScrollBars()
{
    // The scroll range is how far the drawing plus its margins exceeds the view: bounds 1000 wide
    // in a view 600 wide give 1016 − 600, a range of 0 to 416; a drawing that fits gives 0.
    const QSize content = bounds_.size().grownBy({margin, margin, margin, margin});
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    updateCursor();
}

bool ZoomView::scrollable() const
{
    return horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
}

void ZoomView::updateCursor()
{
    if (scrollable())
        viewport()->setCursor(dragging_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
}

QPoint ZoomView::drawingOrigin() const
{
    // Across and down alike: centred when it fits, else from the margin
    // less what is scrolled past.
    const auto start = [](int drawn, int boundsStart, int view, int scrolled) {
        // A drawing 300 wide in a view 400 wide fits, as 316 ≤ 400, and starts 50 pixels in, less
        // the bounds' own offset.
        if (drawn + 2 * margin <= view)
            return (view - drawn) / 2 - boundsStart;
        return margin - boundsStart - scrolled;
    };
    const QSize view = viewport()->size();
    return {start(bounds_.width(), bounds_.left(), view.width(), horizontalScrollBar()->value()),
            start(bounds_.height(), bounds_.top(), view.height(), verticalScrollBar()->value())};
}

void ZoomView::zoomIn() { zoomBy(1, viewport()->rect().center()); }

void ZoomView::zoomOut() { zoomBy(-1, viewport()->rect().center()); }

void ZoomView::fitToWindow()
{
    fitted_ = true;
    zoomTo(fittingResolution_, viewport()->rect().center());
}

void ZoomView::zoomBy(int steps, QPointF anchor)
{
    double resolution = resolution_;
    for (int i = 0; i < std::abs(steps); ++i)
        resolution = steps > 0 ? std::max(resolution + 1, std::round(resolution * zoomStep))
                               : std::min(resolution - 1, std::round(resolution / zoomStep));
    const auto limited = static_cast<std::int32_t>(
        std::clamp(resolution, double(fittingResolution_), double(fittingResolution_) * zoomLimit));
    fitted_ = limited == fittingResolution_;
    zoomTo(limited, anchor);
}

void ZoomView::zoomTo(std::int32_t resolution, QPointF anchor)
{
    if (!layout_)
        return;
    // The point of the drawing under the anchor, in inches, stays there.
    const QPointF inches = (anchor - QPointF(drawingOrigin())) / resolution_;
    if (resolution != resolution_ && !layOut(resolution)) {
        // A refused resolution leaves the view as it was, but fitted_ may have changed, so
        // listeners still hear of it.
        emit zoomChanged();
        return;
    }
    updateScrollBars();
    const QPointF wantedOrigin = anchor - inches * resolution_;
    // This inverts drawingOrigin's scrolled branch, origin = margin − left − value; the scroll bar
    // clamps the value to its range, and a drawing that fits is centred whatever the value.
    horizontalScrollBar()->setValue(qRound(margin - bounds_.left() - wantedOrigin.x()));
    verticalScrollBar()->setValue(qRound(margin - bounds_.top() - wantedOrigin.y()));
    viewport()->update();
    emit zoomChanged();
}

void ZoomView::paintEvent(QPaintEvent*)
{
    if (!drawing_.draw)
        return;
    QPainter painter(viewport());
    painter.translate(drawingOrigin());
    // The font and canvas follow resolution_, so text is laid out anew at each zoom rather than
    // scaled.
    QtCanvas canvas(painter, palette().color(QPalette::Button), paperFont(resolution_), resolution_);
    drawing_.draw(canvas);
}

void ZoomView::resizeEvent(QResizeEvent*)
{
    if (!layout_)
        return;
    findFit();
    // A fitted view, or a zoomed one left below the new fitting resolution by a grown area, is
    // fitted again. A refused layout keeps the old drawing.
    if (fitted_ || resolution_ < fittingResolution_) {
        fitted_ = true;
        layOut(fittingResolution_);
    }
    updateScrollBars();
    viewport()->update();
}

void ZoomView::wheelEvent(QWheelEvent* event)
{
    // Partial notches from fine-grained wheels add up: three events of 40 give one step on the
    // third. Division truncates toward zero, so −130 gives one step out and keeps −10.
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / wheelNotch;
    wheelRest_ -= steps * wheelNotch;
    if (steps != 0)
        zoomBy(steps, event->position());
    event->accept();
}

void ZoomView::mousePressEvent(QMouseEvent* event)
{
    // With nothing to scroll, the press goes to the base class and no drag starts.
    if (event->button() != Qt::LeftButton || !scrollable()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    updateCursor();
}

void ZoomView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - dragFrom_;
    dragFrom_ = at;
    // Dragging right lowers the scroll value, so the drawing follows the mouse.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
}

void ZoomView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        updateCursor();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ZoomView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    default:
        // Arrows and page keys move the scroll bars.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// drawingOrigin reads the scroll values at each paint, so a repaint is all that scrolling needs.
void ZoomView::scrollContentsBy(int, int) { viewport()->update(); }
