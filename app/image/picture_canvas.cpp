/*
 * Shows a picture through a view made of a zoom, a turn and an offset, with layers drawn over it.
 * setPicture builds levels of detail by repeated halving. toWidget and toPicture are exact
 * inverses of each other. fitToWindow, zoomBy and setTurn recompute the offset so that a chosen
 * point stays put, then call viewChanged, which lets the layers lay out again before repainting;
 * panning only shifts the offset. Painting picks a level with levelFor and takes one of two paths.
 * Without a turn it crops the level to the widget; with a turn it draws through the painter's
 * transform. The layers are drawn on top in either case. A mouse press is offered to the layers,
 * the last added first; the layer that takes it receives the drag and release, and otherwise a
 * left press pans.
 */
#include "image/picture_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The zoom is always clamped to this range, from 1/64 to 32 widget pixels per picture pixel.
constexpr double smallestZoom = 1.0 / 64;
constexpr double largestZoom = 32.0;
// One notch of the wheel, and one press of Ctrl++ or Ctrl+−.
constexpr double zoomStep = 1.25;
// Levels of detail stop at this size: smaller ones save nothing.
constexpr int smallestLevelSide = 256;
// Also filled where the picture does not reach, since the widget paints opaquely.
const QColor surround(surroundGrey, surroundGrey, surroundGrey);

// The picture at half its size, each pixel the mean of four. Written out
// rather than QImage::scaled, which converts a grey picture to 32-bit
// colour first: for a 4096 x 4096 picture 64 MiB more at the peak.
QImage halved(const QImage& picture)
{
    // Odd sides round down, dropping the last row or column. A side of 1 stays 1, with its pixel
    // read twice.
    const int w = std::max(1, picture.width() / 2), h = std::max(1, picture.height() / 2);
    QImage half(w, h, picture.format());
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    for (int y = 0; y < h; ++y) {
        // The second row is clamped for a picture one pixel high.
        const int y0 = std::min(2 * y, picture.height() - 1), y1 = std::min(2 * y + 1, picture.height() - 1);
        if (grey) {
            const uchar* a = picture.constScanLine(y0);
            const uchar* b = picture.constScanLine(y1);
            uchar* out = half.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int x1 = std::min(2 * x + 1, picture.width() - 1);
                // The +2 rounds to the nearest value: 1, 1, 1, 2 sum to 5, and (5 + 2) / 4 = 1.
                out[x] = static_cast<uchar>((a[2 * x] + a[x1] + b[2 * x] + b[x1] + 2) / 4);
            }
        } else {
            const auto* a = reinterpret_cast<const QRgb*>(picture.constScanLine(y0));
            const auto* b = reinterpret_cast<const QRgb*>(picture.constScanLine(y1));
            auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int x1 = std::min(2 * x + 1, picture.width() - 1);
                const QRgb p[] = {a[2 * x], a[x1], b[2 * x], b[x1]};
                // Each colour channel is averaged with the same rounding; qRgb makes the result
                // opaque.
                const auto mean = [&](int (*channel)(QRgb)) {
                    return (channel(p[0]) + channel(p[1]) + channel(p[2]) + channel(p[3]) + 2) / 4;
                };
                out[x] = qRgb(mean(qRed), mean(qGreen), mean(qBlue));
            }
        }
    }
    return half;
}

} // namespace

PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pictureCanvas"));
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
}

void PictureCanvas::setPicture(const QImage& picture, bool fit)
{
    // Any earlier levels are discarded and rebuilt from the new picture.
    levels_.clear();
    // Grey and 32-bit colour are what the levels are made from.
    levels_.push_back(picture.format() == QImage::Format_Grayscale8 ? picture
                                                                     : picture.convertToFormat(QImage::Format_RGB32));
    // Halving stops once the larger side is at most 512. For example, 4096 gives levels of 4096,
    // 2048, 1024 and 512.
    while (std::max(levels_.back().width(), levels_.back().height()) > 2 * smallestLevelSide) {
        // A copy, because push_back may reallocate the vector and invalidate a reference into it.
        const QImage last = levels_.back();
        levels_.push_back(halved(last));
    }
    if (fit)
        fitToWindow();
    else
        update();
}

void PictureCanvas::addLayer(CanvasLayer* layer)
{
    layers_.push_back(layer);
    // A new layer learns the current view before its first paint.
    layer->viewChanged(*this);
    update();
}

QPointF PictureCanvas::toWidget(const image::PicturePoint& p) const
{
    // The +0.5 turns pixel centres into distances from the top-left edge; the turn and zoom apply
    // from that edge.
    const double x = p.x + 0.5, y = p.y + 0.5;
    return offset_ + QPointF(cos_ * x + sin_ * y, cos_ * y - sin_ * x) * zoom_;
}

image::PicturePoint PictureCanvas::toPicture(const QPointF& w) const
{
    const QPointF d = (w - offset_) / zoom_;
    // The inverse of toWidget: undo the offset and zoom, rotate back by the transpose, then return
    // to pixel centres. With no turn, zoom 2 and offset (10, 10), widget point (11, 11) gives
    // picture point (0, 0).
    return {cos_ * d.x() - sin_ * d.y() - 0.5, sin_ * d.x() + cos_ * d.y() - 0.5};
}

void PictureCanvas::viewChanged()
{
    for (CanvasLayer* layer : layers_)
        layer->viewChanged(*this);
    update();
}

void PictureCanvas::fitToWindow()
{
    fitted_ = true;
    const QSize size = pictureSize();
    // With no picture or no size, only the layers are told; the view is left as it was.
    if (size.isEmpty() || width() <= 0 || height() <= 0) {
        viewChanged();
        return;
    }
    // The turned picture's bounding box within the widget, its middle in
    // the widget's.
    const double boxWidth = std::fabs(cos_) * size.width() + std::fabs(sin_) * size.height();
    const double boxHeight = std::fabs(sin_) * size.width() + std::fabs(cos_) * size.height();
    zoom_ = std::clamp(std::min(double(width()) / boxWidth, double(height()) / boxHeight), smallestZoom, largestZoom);
    // With the offset zeroed, toWidget gives a position relative to the offset; subtracting it
    // from the widget's middle places the picture's centre there.
    offset_ = {0.0, 0.0};
    offset_ = QPointF(width() / 2.0, height() / 2.0) -
              toWidget({size.width() / 2.0 - 0.5, size.height() / 2.0 - 0.5});
    viewChanged();
}

void PictureCanvas::zoomBy(double factor, const QPointF& anchor)
{
    // The picture point under the anchor is captured before the zoom changes, then put back under
    // the anchor.
    const image::PicturePoint under = toPicture(anchor);
    zoom_ = std::clamp(zoom_ * factor, smallestZoom, largestZoom);
    offset_ = {0.0, 0.0};
    offset_ = anchor - toWidget(under);
    // After a manual zoom, a resize no longer refits the picture.
    fitted_ = false;
    viewChanged();
}

void PictureCanvas::setTurn(double degrees)
{
    // The turn is reduced to −180…180 and −180 becomes 180, so each turn has one value; an
    // unchanged turn returns without a signal.
    double turn = std::remainder(degrees, 360.0);
    if (turn == -180.0)
        turn = 180.0;
    if (turn == turnDeg_)
        return;
    const QPointF middle(width() / 2.0, height() / 2.0);
    // Captured under the old turn, before cos_ and sin_ change.
    const image::PicturePoint under = toPicture(middle);
    turnDeg_ = turn;
    cos_ = std::cos(turn * std::numbers::pi / 180.0);
    sin_ = std::sin(turn * std::numbers::pi / 180.0);
    // Quarter turns exactly, so that a picture turned upside down shows its
    // pixels where they were, only turned.
    if (std::fmod(std::fabs(turn), 90.0) == 0.0) {
        cos_ = std::round(cos_);
        sin_ = std::round(sin_);
    }
    // A fitted view is fitted again at the new turn; otherwise the point that was in the middle
    // stays there.
    if (fitted_) {
        fitToWindow();
    } else {
        offset_ = {0.0, 0.0};
        offset_ = middle - toWidget(under);
        viewChanged();
    }
    emit turned(turnDeg_);
}

void PictureCanvas::zoomIn() { zoomBy(zoomStep, rect().center()); }
void PictureCanvas::zoomOut() { zoomBy(1.0 / zoomStep, rect().center()); }

void PictureCanvas::panBy(const QPointF& widgetDelta)
{
    // Panning moves everything alike, so the layers are not told and the view is only repainted.
    offset_ += widgetDelta;
    fitted_ = false;
    update();
}

int PictureCanvas::levelFor(double zoom) const
{
    int level = 0;
    // Takes the deepest level that still has at least one level pixel per widget pixel. At zoom
    // 0.3, level 1 (0.6 ≤ 1) qualifies but level 2 (1.2) does not; at zoom 0.25, level 2 gives
    // exactly 1 and is taken.
    while (level + 1 < static_cast<int>(levels_.size()) && zoom * (1 << (level + 1)) <= 1.0)
        ++level;
    return level;
}

QRectF PictureCanvas::shownPart() const
{
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    bool first = true;
    // The four widget corners are mapped into the picture, and their bounding box, in edge
    // coordinates, is clipped to the picture.
    for (const QPointF& corner : {QPointF(0, 0), QPointF(width(), 0), QPointF(0, height()), QPointF(width(), height())}) {
        const image::PicturePoint p = toPicture(corner);
        const double x = p.x + 0.5, y = p.y + 0.5;
        left = first ? x : std::min(left, x);
        right = first ? x : std::max(right, x);
        top = first ? y : std::min(top, y);
        bottom = first ? y : std::max(bottom, y);
        first = false;
    }
    return QRectF(left, top, right - left, bottom - top).intersected(QRectF(QPointF(0, 0), QSizeF(pictureSize())));
}

void PictureCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the area being repainted is filled, since the widget is painted opaquely and nothing
    // clears it.
    painter.fillRect(event->rect(), surround);
    if (levels_.empty())
        return;
    if (turnDeg_ != 0.0) {
        paintTurned(painter);
        painter.setRenderHint(QPainter::Antialiasing);
        for (CanvasLayer* layer : layers_)
            layer->paint(painter, *this);
        return;
    }
    // Only the part of the picture inside the widget is drawn, from the
    // level of detail for the zoom: the work is bounded by the widget's
    // size, not the picture's.
    const int level = levelFor(zoom_);
    const QImage& source = levels_[static_cast<std::size_t>(level)];
    // A level spans the whole picture, whatever its halving rounded off.
    const QSize full = pictureSize();
    // Widget pixels per level pixel, from the level's actual size. At 1025 wide, level 1 is 512,
    // so sx is zoom × 1025 / 512.
    const double sx = zoom_ * full.width() / source.width();
    const double sy = zoom_ * full.height() / source.height();
    const QRectF whole(offset_, QSizeF(full.width() * zoom_, full.height() * zoom_));
    const QRectF shown = whole.intersected(QRectF(rect()));
    if (!shown.isEmpty()) {
        const QRectF from((shown.left() - offset_.x()) / sx, (shown.top() - offset_.y()) / sy, shown.width() / sx,
                          shown.height() / sy);
        // Smoothing is used while a level pixel covers fewer than 4 widget pixels; above that,
        // pixels show as sharp blocks.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, sx < 4.0);
        if (source.format() == QImage::Format_RGB32) {
            painter.drawImage(shown, source, from);
        } else {
            // Qt's raster engine converts a grey image whole to colour
            // before it draws a part of it; the part alone (with a pixel
            // around it for the smoothing) is converted here instead.
            const QRect part = from.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(source.rect());
            painter.drawImage(shown, greyInColour(source, part), from.translated(-part.topLeft()));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (CanvasLayer* layer : layers_)
        layer->paint(painter, *this);
}

// The turned view: the part of the level that covers the widget, drawn
// through the painter's transformation (which Qt's raster engine does
// without a copy of the whole level).
void PictureCanvas::paintTurned(QPainter& painter)
{
    const int level = levelFor(zoom_);
    const QImage& source = levels_[static_cast<std::size_t>(level)];
    const QSize full = pictureSize();
    // Here sx and sy are level pixels per picture pixel, the inverse of their meaning in
    // paintEvent.
    const double sx = double(source.width()) / full.width();
    const double sy = double(source.height()) / full.height();
    const QRectF shown = shownPart();
    if (shown.isEmpty())
        return;
    const QRect part = QRectF(shown.left() * sx, shown.top() * sy, shown.width() * sx, shown.height() * sy)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1)
                           .intersected(source.rect());
    painter.save();
    // translate, rotate(−turn) and scale reproduce toWidget exactly, mapping level pixels instead
    // of picture pixels.
    painter.translate(offset_);
    painter.rotate(-turnDeg_);
    painter.scale(zoom_ / sx, zoom_ / sy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ / sx < 4.0);
    if (source.format() == QImage::Format_RGB32)
        painter.drawImage(QRectF(part), source, QRectF(part));
    else
        painter.drawImage(QRectF(part), greyInColour(source, part), QRectF(QPointF(0, 0), QSizeF(part.size())));
    painter.restore();
}

QImage PictureCanvas::greyInColour(const QImage& grey, const QRect& part)
{
    const auto width = static_cast<std::size_t>(part.width());
    // The buffer only grows, and is reused from one paint to the next.
    if (colourPart_.size() < width * static_cast<std::size_t>(part.height()))
        colourPart_.resize(width * static_cast<std::size_t>(part.height()));
    for (int y = 0; y < part.height(); ++y) {
        const uchar* in = grey.constScanLine(part.top() + y) + part.left();
        QRgb* out = colourPart_.data() + static_cast<std::size_t>(y) * width;
        // qRgb(v, v, v), written so that the compiler vectorizes it.
        for (std::size_t x = 0; x < width; ++x)
            out[x] = 0xff000000u | static_cast<QRgb>(in[x]) * 0x010101u;
    }
    // The image wraps the buffer without copying it; each caller draws it at once, before the
    // buffer is reused.
    return QImage(reinterpret_cast<const uchar*>(colourPart_.data()), part.width(), part.height(),
                  static_cast<qsizetype>(width * sizeof(QRgb)), QImage::Format_RGB32);
}

void PictureCanvas::resizeEvent(QResizeEvent*)
{
    // A fitted picture is refitted at the new size; otherwise the layers are told, keeping the
    // zoom and offset.
    if (fitted_)
        fitToWindow();
    else
        viewChanged();
}

void PictureCanvas::wheelEvent(QWheelEvent* event)
{
    // 120 units make one notch, and finer wheels give fractions: 240 gives 2 notches, a factor of
    // 1.5625.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0)
        zoomBy(std::pow(zoomStep, notches), event->position());
    event->accept();
}

void PictureCanvas::mousePressEvent(QMouseEvent* event)
{
    const image::PicturePoint p = toPicture(event->position());
    // The layers are asked from the last added down; the first that accepts the press keeps the
    // mouse until it is released.
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        if ((*layer)->press(p, event->button())) {
            grabbed_ = *layer;
            update();
            return;
        }
    // Only a left press that no layer took starts panning.
    if (event->button() == Qt::LeftButton) {
        panning_ = true;
        lastMouse_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void PictureCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const image::PicturePoint p = toPicture(event->position());
    // Emitted on every move, including while dragging or panning.
    emit hovered(p);
    if (grabbed_) {
        grabbed_->drag(p);
        update();
    } else if (panning_) {
        // Each move pans by the distance since the previous one.
        panBy(event->position() - lastMouse_);
        lastMouse_ = event->position();
    }
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (grabbed_) {
        // grabbed_ is cleared before release() is called, so no further drags reach the layer.
        CanvasLayer* layer = grabbed_;
        grabbed_ = nullptr;
        layer->release(toPicture(event->position()));
        update();
    }
    // Panning ends on the release of any button.
    if (panning_) {
        panning_ = false;
        unsetCursor();
    }
}
