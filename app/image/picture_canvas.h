#pragma once

#include "picture_view.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <vector>

class PictureCanvas;
class QMouseEvent;

// The grey of the canvas around the picture; blank pixels of a FITS image
// are shown in it too, as no picture.
inline constexpr int surroundGrey = 48;

// Something drawn over the picture, and that may take the mouse: the grid,
// the limb points, the marks of a helper. Layers draw in the order they were
// added; the mouse goes first to the last one added.
class CanvasLayer {
public:
    virtual ~CanvasLayer() = default;
    // Draws in widget coordinates; canvas.toWidget() maps picture points.
    virtual void paint(QPainter& painter, const PictureCanvas& canvas) = 0;
    // A press at a picture point; true when the layer takes it (and the drag
    // and release that follow), false to leave it to the layers below and
    // finally to panning.
    virtual bool press(const image::PicturePoint&, Qt::MouseButton) { return false; }
    virtual void drag(const image::PicturePoint&) {}
    virtual void release(const image::PicturePoint&) {}
    // The canvas' zoom, turn or size changed (not a pan, which moves
    // everything alike), and once when the layer is added: what a layer
    // lays out in widget pixels is laid out anew here, not in paint().
    virtual void viewChanged(const PictureCanvas&) {}
};

// The picture at a zoom, panned and turned, with layers over it. The wheel
// zooms about the point under the cursor, a drag with the left button pans
// (where no layer takes the press), and the picture opens fitted to the
// widget.
//
// Picture coordinates are the program's (image/picture_view.h): the centre
// of the top-left pixel at (0, 0), so that pixel (x, y) covers x - 0.5 to
// x + 0.5; the widget shows picture point p at offset + T (p + 0.5) * zoom,
// T the turn of the view. The turn changes only how the picture is shown:
// every point a layer keeps or a click gives is in picture coordinates.
class PictureCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    // The picture to show (RGB32 or 8-bit grey), replacing the one shown;
    // fits it to the widget when `fit` is set, else keeps the zoom and pan.
    void setPicture(const QImage& picture, bool fit);
    QSize pictureSize() const { return levels_.empty() ? QSize() : levels_.front().size(); }

    // The layers are owned by the caller and outlive the canvas's use of
    // them.
    void addLayer(CanvasLayer* layer);

    QPointF toWidget(const image::PicturePoint& p) const;
    image::PicturePoint toPicture(const QPointF& w) const;
    // Widget pixels per picture pixel.
    double zoom() const { return zoom_; }
    // How far the view is turned, degrees counterclockwise as shown, -180
    // to 180: a direction of the picture (degrees counterclockwise from up)
    // is shown at that direction plus the turn.
    double turn() const { return turnDeg_; }

    // The commands of the view: each changes the zoom or pan and repaints.
    void fitToWindow();
    // Multiplies the zoom, keeping the picture point under `anchor` (widget
    // coordinates) where it is; the zoom stays from 1/64 to 32.
    void zoomBy(double factor, const QPointF& anchor);
    void zoomIn();
    void zoomOut();
    void panBy(const QPointF& widgetDelta);
    // Turns the view to `degrees` counterclockwise as shown about the
    // widget's middle, keeping the picture point there and the zoom; a fitted
    // picture is fitted again.
    void setTurn(double degrees);

    QSize sizeHint() const override { return {900, 700}; }

signals:
    // The picture point under the mouse, as it moves; nothing off the
    // picture is filtered out.
    void hovered(const image::PicturePoint& p);
    // The view was turned.
    void turned(double degrees);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The level of detail to draw from: each level half the one before, the
    // smallest that still has at least one of its pixels per widget pixel.
    int levelFor(double zoom) const;
    void paintTurned(QPainter& painter);
    // Tells the layers that the zoom, turn or size changed, and repaints.
    void viewChanged();
    // The part of the picture (in its pixels) that covers the widget.
    QRectF shownPart() const;
    // The part of a grey level in 32-bit colour, in memory kept from one
    // paint to the next (a fresh buffer of 10 MB or more costs more in page
    // faults than the conversion itself); valid until the next call.
    QImage greyInColour(const QImage& grey, const QRect& part);

    // The picture at full size, then halved while it is large, so that a
    // zoomed-out picture is drawn from few pixels and without aliasing.
    std::vector<QImage> levels_;
    std::vector<QRgb> colourPart_;
    std::vector<CanvasLayer*> layers_;
    double zoom_ = 1.0;
    double turnDeg_ = 0.0;
    // The turn's cosine and sine, and its direction: widget = offset +
    // zoom * (c x + s y, -s x + c y) for the picture's x and y from its
    // top-left edge.
    double cos_ = 1.0;
    double sin_ = 0.0;
    QPointF offset_; // where the picture's top-left edge lies in the widget
    bool fitted_ = true;
    CanvasLayer* grabbed_ = nullptr;
    bool panning_ = false;
    QPointF lastMouse_;
};
