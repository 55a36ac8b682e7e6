#include "detect/proposals_layer.h"

#include "outline.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Green, apart from the grid's light blue, the marks' orange and the
// highlight's magenta.
const QColor proposalColour(70, 235, 100);
// How near a press must be to a proposed spot's centre to take it, and the
// least radius a spot is drawn with, in widget pixels: a small spot's
// outline is a pixel or two across when the picture is zoomed out.
constexpr double grabPixels = 8.0;
constexpr double leastRadius = 4.0;

} // namespace

ProposalsLayer::ProposalsLayer(const std::vector<detect::Proposal>& proposals, Actions actions)
    : proposals_(proposals)
    , actions_(std::move(actions))
{
}

void ProposalsLayer::paint(QPainter& painter, const PictureCanvas& canvas)
{
    zoom_ = canvas.zoom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    for (const detect::Proposal& proposal : proposals_) {
        const bool chosen = chosen_ == proposal.group.number;
        const double width = chosen ? 3.0 : 1.5;
        QRectF extent;
        for (const detect::DetectedSpot& spot : proposal.spots) {
            QPolygonF outline;
            for (const image::PicturePoint& p : spot.outline)
                outline << canvas.toWidget(p);
            const QRectF box = outline.boundingRect();
            QPainterPath path;
            // A spot drawn smaller than a mark gets a ring of the least
            // radius about its centre instead, so that it can be seen.
            if (box.width() < 2 * leastRadius && box.height() < 2 * leastRadius)
                path.addEllipse(canvas.toWidget(spot.centre), leastRadius, leastRadius);
            else
                path.addPolygon(outline), path.closeSubpath();
            extent |= path.boundingRect();
            // A dark line under the coloured one, for the bright disk and
            // the dark spot alike.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, width + 2.0));
            painter.drawPath(path);
            painter.setPen(QPen(proposalColour, width));
            painter.drawPath(path);
        }
        if (!chosen || extent.isEmpty())
            continue;
        // The chosen proposal's number beside it, as the marks' numbers.
        QPainterPath label;
        label.addText(extent.topRight() + QPointF(4.0, -2.0), font, QString::number(proposal.group.number));
        painter.setPen(QPen(Qt::black, 3.0));
        painter.drawPath(label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(proposalColour);
        painter.drawPath(label);
    }
    painter.restore();
}

std::optional<int> ProposalsLayer::proposalAt(const image::PicturePoint& p) const
{
    const double reach = grabPixels / zoom_;
    std::optional<int> best;
    double bestDistance = reach;
    for (const detect::Proposal& proposal : proposals_)
        for (const detect::DetectedSpot& spot : proposal.spots) {
            if (detect::insideOutline(spot.outline, p))
                return proposal.group.number;
            const double d = std::hypot(spot.centre.x - p.x, spot.centre.y - p.y);
            if (d <= bestDistance) {
                bestDistance = d;
                best = proposal.group.number;
            }
        }
    return best;
}

bool ProposalsLayer::press(const image::PicturePoint& p, Qt::MouseButton button)
{
    if (proposals_.empty() || !actions_.active())
        return false;
    const std::optional<int> number = proposalAt(p);
    if (!number)
        return false;
    if (button == Qt::RightButton)
        actions_.reject(*number);
    else if (button == Qt::LeftButton)
        actions_.choose(*number);
    else
        return false;
    return true;
}
