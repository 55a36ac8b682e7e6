#include "measure/spots_layer.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// How near a press must be to a spot to take it, in widget pixels.
constexpr double grabPixels = 8.0;
// How far the mouse must move between press and release, in widget pixels,
// for a drag rather than a click.
constexpr double clickPixels = 3.0;
// A spot's mark: a ring of this radius in widget pixels, larger for the
// highlighted group.
constexpr double markRadius = 5.0;
constexpr double highlightedRadius = 7.0;
const QColor markColour(255, 170, 0);
// Magenta, apart from the grid's light blue.
const QColor highlightColour(255, 60, 230);

} // namespace

SpotsLayer::SpotsLayer(const measure::Measurement& measurement, Actions actions)
    : measurement_(measurement)
    , actions_(std::move(actions))
{
}

void SpotsLayer::paint(QPainter& painter, const PictureCanvas& canvas)
{
    zoom_ = canvas.zoom();
    painter.save();
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    for (const measure::Group& group : measurement_.groups()) {
        const bool lit = highlighted_ == group.number;
        const double radius = lit ? highlightedRadius : markRadius;
        const QColor colour = lit ? highlightColour : markColour;
        for (std::size_t i = 0; i < group.spots.size(); ++i) {
            const bool moving = dragged_ && dragged_->group == group.number && dragged_->index == i;
            const QPointF at = canvas.toWidget(moving ? draggedTo(group.spots[i]) : image::PicturePoint(group.spots[i]));
            // A dark ring under the coloured one, so that the mark shows on
            // the bright disk and on a dark spot alike.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 4.0));
            painter.drawEllipse(at, radius, radius);
            painter.setPen(QPen(colour, 2.0));
            painter.drawEllipse(at, radius, radius);
        }
        if (group.spots.empty())
            continue;
        // The group's number beside its first spot, outlined for contrast.
        const QPointF first = canvas.toWidget(group.spots.front());
        QPainterPath label;
        label.addText(first + QPointF(radius + 4.0, -radius - 2.0), font, QString::number(group.number));
        painter.setPen(QPen(Qt::black, 3.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(label);
    }
    painter.restore();
}

std::optional<SpotsLayer::SpotRef> SpotsLayer::spotNear(const image::PicturePoint& p) const
{
    const double reach = grabPixels / zoom_;
    std::optional<SpotRef> best;
    double bestDistance = reach;
    for (const measure::Group& group : measurement_.groups())
        for (std::size_t i = 0; i < group.spots.size(); ++i) {
            const double d = std::hypot(group.spots[i].x - p.x, group.spots[i].y - p.y);
            if (d <= bestDistance) {
                bestDistance = d;
                best = SpotRef{group.number, i};
            }
        }
    return best;
}

bool SpotsLayer::press(const image::PicturePoint& p, Qt::MouseButton button)
{
    if (!actions_.active())
        return false;
    const std::optional<SpotRef> near = spotNear(p);
    if (near && button == Qt::RightButton) {
        actions_.remove(near->group, near->index);
        return true;
    }
    if (button != Qt::LeftButton)
        return false;
    if (near) {
        dragged_ = near;
        pressedAt_ = p;
        dragTo_ = p;
        return true;
    }
    if (!actions_.placing())
        return false;
    actions_.place(p);
    return true;
}

image::PicturePoint SpotsLayer::draggedTo(const image::PicturePoint& from) const
{
    return {from.x + dragTo_.x - pressedAt_.x, from.y + dragTo_.y - pressedAt_.y};
}

void SpotsLayer::drag(const image::PicturePoint& p)
{
    if (dragged_)
        dragTo_ = p;
}

void SpotsLayer::release(const image::PicturePoint& p)
{
    if (!dragged_)
        return;
    const SpotRef spot = *dragged_;
    dragged_.reset();
    // The measurement may have changed under the drag (an undo by key).
    const measure::Group* group = measurement_.group(spot.group);
    if (!group || spot.index >= group->spots.size())
        return;
    // A press and release in place is a click, not a move: the spots of a
    // group lie close together, and a click beside one places another.
    if (std::hypot(p.x - pressedAt_.x, p.y - pressedAt_.y) * zoom_ < clickPixels) {
        if (actions_.placing())
            actions_.place(pressedAt_);
        return;
    }
    const image::PicturePoint from = group->spots[spot.index];
    actions_.move(spot.group, spot.index, {from.x + p.x - pressedAt_.x, from.y + p.y - pressedAt_.y});
}
