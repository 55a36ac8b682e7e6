#pragma once

#include "paint/paper.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include <cstdint>

// A drawing laid out for paper, shown at a resolution of the viewer's
// choosing in an area that scrolls: at first, and after fitToWindow(), at
// the highest resolution at which the whole drawing fits the area, which it
// follows as the area changes size; zoomed in, at up to zoomLimit times that.
// The drawing is laid out anew for each resolution, so its text and lines
// are drawn as sharp at every zoom as on paper.
//
// The viewer zooms with the mouse wheel (about the point under the mouse),
// Ctrl++ and Ctrl+− (Ctrl+= too, for keyboards with + on a shifted key)
// and fits with Ctrl+0, anywhere in the view's window, or with the + and −
// keys in the view; and pans by the scroll bars, by dragging the drawing
// with the mouse, or with the arrow and page keys in the view. A drawing
// smaller than the area is centred in it.
class ZoomView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // How far the view zooms in, against the resolution that fits.
    static constexpr int zoomLimit = 16;
    // The space kept around the drawing, in pixels.
    static constexpr int margin = 8;

    explicit ZoomView(QWidget* parent = nullptr);

    // Shows the drawing of a layout. Fitted, the view fits the new drawing;
    // zoomed, it keeps its resolution where that is within the new
    // drawing's limits, and where the drawing lies. Throws CommandError when
    // the layout refuses every resolution tried, showing what it showed.
    void setDrawing(const PaperLayout& layout);

    void zoomIn();
    void zoomOut();
    void fitToWindow();

    // Whether the view follows its size with the resolution that fits.
    bool isFitted() const { return fitted_; }
    // The resolution the drawing is laid out for and shown at.
    std::int32_t resolution() const { return resolution_; }
    // The resolution at which the whole drawing fits the view.
    std::int32_t fittingResolution() const { return fittingResolution_; }
    // Where the drawing's (0, 0) lies, in the viewport's coordinates.
    QPoint drawingOrigin() const;
    // The viewport less the margin, which a fitted drawing is fitted to.
    QRect fitArea() const;

signals:
    // The resolution changed, or the view was fitted or zoomed.
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The fitted resolution for the view's present size.
    void findFit();
    // Lays the drawing out at a resolution; false, changing nothing, when
    // the layout refuses it.
    bool layOut(std::int32_t resolution);
    // Zooms by whole steps (in when positive) about a point of the viewport.
    void zoomBy(int steps, QPointF anchor);
    void zoomTo(std::int32_t resolution, QPointF anchor);
    void updateScrollBars();
    void updateCursor();
    bool scrollable() const;

    PaperLayout layout_;
    PaperDrawing drawing_;
    QRect bounds_; // the drawing's pixels at resolution_
    std::int32_t resolution_ = 0;
    std::int32_t fittingResolution_ = 0;
    bool fitted_ = true;
    // Wheel turns below a whole step, kept for the next event.
    int wheelRest_ = 0;
    bool dragging_ = false;
    QPoint dragFrom_;
};
