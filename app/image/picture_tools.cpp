/*
 * Two canvas layers for clicks on a picture. LimbPointsLayer keeps an editable set of limb points.
 * PointPicker collects a set number of clicks and hands them to a callback. Both draw the same
 * ring-and-cross mark at each point, mapped to widget coordinates: red for limb points, green for
 * picked ones. The canvas passes presses, drags and releases in picture coordinates; a press
 * returns whether the layer took it.
 */
#include "image/picture_tools.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double markRadius = 5.0;
const QColor markColour(255, 80, 80);
const QColor markEdge(0, 0, 0, 170);

void drawMark(QPainter& painter, const QPointF& at, const QColor& colour)
{
    painter.setBrush(Qt::NoBrush);
    // A wide dark pen goes under the coloured one, so the mark shows on both light and dark parts
    // of the picture.
    painter.setPen(QPen(markEdge, 3.0));
    painter.drawEllipse(at, markRadius, markRadius);
    painter.setPen(QPen(colour, 1.5));
    painter.drawEllipse(at, markRadius, markRadius);
    // The arms of the cross reach 3 pixels past the ring on each side.
    painter.drawLine(at - QPointF(markRadius + 3, 0), at + QPointF(markRadius + 3, 0));
    painter.drawLine(at - QPointF(0, markRadius + 3), at + QPointF(0, markRadius + 3));
}

} // namespace

LimbPointsLayer::LimbPointsLayer(std::function<void()> changed)
    : changed_(std::move(changed))
{
}

void LimbPointsLayer::clear()
{
    // Unlike setPoints, clear reports the change.
    points_.clear();
    dragged_ = -1;
    changed_();
}

void LimbPointsLayer::setPoints(const std::vector<image::PicturePoint>& points)
{
    points_ = points;
    dragged_ = -1;
}

int LimbPointsLayer::nearest(const image::PicturePoint& p) const
{
    int best = -1;
    // Starting at the grab distance means only points within it are found; with <=, a later point
    // at the same distance replaces an earlier one.
    double bestDistance = grabDistance_;
    for (std::size_t k = 0; k < points_.size(); ++k) {
        const double d = std::hypot(points_[k].x - p.x, points_[k].y - p.y);
        if (d <= bestDistance) {
            best = static_cast<int>(k);
            bestDistance = d;
        }
    }
    return best;
}

void LimbPointsLayer::paint(QPainter& painter, const PictureCanvas& canvas)
{
    for (const image::PicturePoint& p : points_)
        drawMark(painter, canvas.toWidget(p), markColour);
}

bool LimbPointsLayer::press(const image::PicturePoint& p, Qt::MouseButton button)
{
    if (!active_)
        return false;
    const int near = nearest(p);
    if (button == Qt::RightButton) {
        if (near < 0)
            return false;
        // The right button removes the nearest point within reach; a press that misses every point
        // is not taken.
        points_.erase(points_.begin() + near);
        changed_();
        return true;
    }
    if (button != Qt::LeftButton)
        return false;
    // A left press on a point starts dragging it without any change. Elsewhere it adds a point and
    // drags the new one.
    if (near >= 0) {
        dragged_ = near;
        return true;
    }
    points_.push_back(p);
    dragged_ = static_cast<int>(points_.size()) - 1;
    changed_();
    return true;
}

void LimbPointsLayer::drag(const image::PicturePoint& p)
{
    if (dragged_ >= 0)
        points_[static_cast<std::size_t>(dragged_)] = p;
}

void LimbPointsLayer::release(const image::PicturePoint& p)
{
    if (dragged_ < 0)
        return;
    points_[static_cast<std::size_t>(dragged_)] = p;
    dragged_ = -1;
    changed_();
}

void PointPicker::start(int count, Done done)
{
    wanted_ = count;
    clicked_.clear();
    done_ = std::move(done);
}

void PointPicker::cancel()
{
    wanted_ = 0;
    clicked_.clear();
    done_ = nullptr;
}

void PointPicker::paint(QPainter& painter, const PictureCanvas& canvas)
{
    for (const image::PicturePoint& p : clicked_)
        drawMark(painter, canvas.toWidget(p), QColor(120, 255, 120));
}

bool PointPicker::press(const image::PicturePoint& p, Qt::MouseButton button)
{
    if (wanted_ == 0 || button != Qt::LeftButton)
        return false;
    clicked_.push_back(p);
    if (static_cast<int>(clicked_.size()) == wanted_) {
        // The points and callback are copied before cancel clears them. done therefore runs with
        // the picker already idle and may start a new request.
        const std::vector<image::PicturePoint> points = clicked_;
        const Done done = done_;
        cancel();
        done(points);
    }
    return true;
}
