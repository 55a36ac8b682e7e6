#include "image/grid_overlay.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

const QColor lineColour(80, 230, 255);
const QColor edgeColour(0, 0, 0);
const QColor letterEdgeColour(0, 0, 0, 170);
const QColor limbColour(255, 200, 40);
constexpr double edgeWidth = 3.0;
constexpr double letterEdgeWidth = 3.2;
// The compass letters stand this far outside the limb, in widget pixels.
constexpr double letterGap = 14.0;
constexpr int letterPixels = 15;
// The limb is drawn as a polygon whose chords stray from the circle by at
// most this much, in widget pixels.
constexpr double limbSagitta = 0.1;
constexpr int fewestLimbChords = 64;
constexpr int mostLimbChords = 8192;

// The limb's circle as a closed polygon in widget coordinates.
QPolygonF limbPolygon(const QPointF& centre, double radius)
{
    const double step = std::sqrt(8.0 * limbSagitta / std::max(radius, limbSagitta));
    const int chords = std::clamp(static_cast<int>(std::ceil(2.0 * std::numbers::pi / step)), fewestLimbChords,
                                  mostLimbChords);
    QPolygonF polygon;
    polygon.reserve(chords + 1);
    for (int k = 0; k <= chords; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / chords;
        polygon.append(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
    return polygon;
}

// Lines drawn light on a dark edge, so that they show on a white scan and a
// photo alike, with the pens Qt's raster engine draws fastest: the edge as
// separate segments 3 pixels wide without antialiasing (square caps cover
// the bends between them; opaque, so that where they overlap nothing
// shows), the line one pixel wide, crisp and then antialiased over it, so
// that its middle has the full colour wherever it falls between pixels. A
// polyline with a pen wider than a pixel goes through Qt's stroker and costs
// ten times as much.
void drawOnEdge(QPainter& painter, const std::vector<QPolygonF>& polylines, const QColor& colour)
{
    std::vector<QLineF> segments;
    for (const QPolygonF& polyline : polylines)
        for (qsizetype i = 1; i < polyline.size(); ++i)
            segments.emplace_back(polyline[i - 1], polyline[i]);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(edgeColour, edgeWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    painter.setPen(QPen(colour, 1.0));
    for (const QPolygonF& polyline : polylines)
        painter.drawPolyline(polyline);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QPolygonF& polyline : polylines)
        painter.drawPolyline(polyline);
    painter.restore();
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
    if (view_ && gridShown_) {
        // The grid's points are kept in picture coordinates: a zoom or pan
        // only maps them.
        std::vector<QPolygonF> stretches;
        for (const image::GridLine& line : grid_)
            for (const image::Polyline& stretch : line.stretches) {
                QPolygonF& polygon = stretches.emplace_back();
                polygon.reserve(static_cast<qsizetype>(stretch.size()));
                for (const image::PicturePoint& p : stretch)
                    polygon.append(canvas.toWidget(p));
            }
        drawOnEdge(painter, stretches, lineColour);
    }
    // The outline over the grid's ends, which meet it.
    drawOnEdge(painter, {limbPolygon(centre, radius)}, limbColour);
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
        painter.strokePath(text, QPen(letterEdgeColour, letterEdgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(text, limbColour);
    }
}
