#include "image/grid_overlay.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <vector>

namespace {

const QColor lineColour(80, 230, 255);
const QColor edgeColour(0, 0, 0, 170);
const QColor limbColour(255, 200, 40);
constexpr double lineWidth = 1.2;
constexpr double edgeWidth = 3.2;
// The compass letters stand this far outside the limb, in widget pixels.
constexpr double letterGap = 14.0;
constexpr int letterPixels = 15;

// A path drawn twice: the dark edge, then the light line on it.
void strokeOnEdge(QPainter& painter, const QPainterPath& path, const QColor& colour)
{
    painter.strokePath(path, QPen(edgeColour, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(path, QPen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

void GridOverlay::setDisk(const std::optional<image::Disk>& disk) { disk_ = disk; }

void GridOverlay::setView(const std::optional<image::PictureView>& view)
{
    view_ = view;
    grid_ = view ? image::pictureGrid(*view) : std::vector<image::GridLine>{};
    if (view)
        disk_ = view->disk;
}

void GridOverlay::paint(QPainter& painter, const PictureCanvas& canvas)
{
    if (!disk_)
        return;
    const QPointF centre = canvas.toWidget({disk_->cx, disk_->cy});
    const double radius = disk_->radius * canvas.zoom();
    QPainterPath limb;
    limb.addEllipse(centre, radius, radius);
    if (view_ && gridShown_) {
        // Each stretch a polyline of its own: the painter strokes simple
        // polygons fast, where one path of all the lines, crossing each
        // other, cost it ten times as much.
        std::vector<QPolygonF> stretches;
        for (const image::GridLine& line : grid_)
            for (const image::Polyline& stretch : line.stretches) {
                QPolygonF& polygon = stretches.emplace_back();
                polygon.reserve(static_cast<qsizetype>(stretch.size()));
                for (const image::PicturePoint& p : stretch)
                    polygon.append(canvas.toWidget(p));
            }
        // The dark edge without antialiasing, which costs the painter most
        // on wide lines and does not show under the light line.
        painter.setBrush(Qt::NoBrush);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(edgeColour, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        for (const QPolygonF& polygon : stretches)
            painter.drawPolyline(polygon);
        painter.restore();
        painter.setPen(QPen(lineColour, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        for (const QPolygonF& polygon : stretches)
            painter.drawPolyline(polygon);
    }
    // The outline over the grid's ends, which meet it.
    strokeOnEdge(painter, limb, limbColour);
    if (!view_ || !gridShown_)
        return;

    QFont font = painter.font();
    font.setPixelSize(letterPixels);
    font.setBold(true);
    painter.setFont(font);
    const struct {
        double positionAngle;
        const char* letter;
    } compass[] = {{0.0, "N"}, {90.0, "E"}, {180.0, "S"}, {270.0, "W"}};
    for (const auto& point : compass) {
        const image::PicturePoint towards = image::unitTowards(image::skyDirectionDeg(*view_, point.positionAngle));
        const QPointF at = centre + QPointF(towards.x, towards.y) * (radius + letterGap);
        QPainterPath text;
        const QString letter = QString::fromLatin1(point.letter);
        const QFontMetricsF metrics(font);
        text.addText(at - QPointF(metrics.horizontalAdvance(letter) / 2, -metrics.capHeight() / 2), font, letter);
        painter.strokePath(text, QPen(edgeColour, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(text, limbColour);
    }
}
