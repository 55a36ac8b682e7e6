#include "image/grid_overlay.h"

#include "paint/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

const QColor edgeColour(0, 0, 0);
const QColor letterEdgeColour(0, 0, 0, 170);
const QColor limbColour(255, 200, 40);
constexpr double edgeWidth = 3.0;
constexpr double letterEdgeWidth = 3.2;
// The compass letters and the degree labels stand this far outside the
// limb, in widget pixels, and this far from each other.
constexpr int letterPixels = 15;
constexpr double labelGap = 3.0;
constexpr int labelPixels = 11;
// The limb is drawn as a polygon whose chords stray from the circle by at
// most this much, in widget pixels.
constexpr double limbSagitta = 0.1;
constexpr int fewestLimbChords = 64;
constexpr int mostLimbChords = 8192;
// The limb of a picture seen at an angle, sampled in the picture.
constexpr int ellipseLimbPoints = 1440;

QFont letterFont()
{
    QFont font = uiFont(letterPixels);
    font.setBold(true);
    return font;
}

QFont labelFont()
{
    QFont font = uiFont(labelPixels);
    font.setBold(true);
    return font;
}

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

// The outline drawn light on a dark edge, so that it shows on a white scan
// and a photo alike, with the pens Qt's raster engine draws fastest: the
// edge as separate segments 3 pixels wide without antialiasing (square
// caps cover the bends between them), the line one pixel wide, crisp and
// then antialiased over it. A polyline with a pen wider than a pixel goes
// through Qt's stroker and costs ten times as much.
void drawOnEdge(QPainter& painter, const QPolygonF& polyline, const QColor& colour)
{
    std::vector<QLineF> segments;
    for (qsizetype i = 1; i < polyline.size(); ++i)
        segments.emplace_back(polyline[i - 1], polyline[i]);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(edgeColour, edgeWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    painter.setPen(QPen(colour, 1.0));
    painter.drawPolyline(polyline);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPolyline(polyline);
    painter.restore();
}

QPointF unit(const QPointF& v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0.0 ? v / length : QPointF(0.0, -1.0);
}

} // namespace

QString gridLabelText(int degrees)
{
    const QString magnitude = QString::number(std::abs(degrees));
    return degrees < 0 ? QChar(0x2212) + magnitude : magnitude;
}

void GridOverlay::setDisk(const std::optional<image::Disk>& disk)
{
    disk_ = disk;
    if (!sun_)
        limb_.clear();
}

void GridOverlay::setView(const std::optional<image::SunInPicture>& sun)
{
    sun_ = sun;
    if (sun)
        disk_ = sun->view.disk;
    computeGrid();
}

void GridOverlay::setStyle(const GridStyle& style)
{
    style_ = style;
    computeGrid();
}

void GridOverlay::computeGrid()
{
    grid_.clear();
    labels_.clear();
    limb_.clear();
    if (sun_) {
        const image::PictureView& view = sun_->view;
        grid_ = image::pictureGrid(view, style_.lines, sun_->l0Deg);
        labels_ = image::gridLabels(view, grid_);
        if (view.correction) {
            for (int k = 0; k <= ellipseLimbPoints; ++k) {
                const double angle = 2.0 * std::numbers::pi * k / ellipseLimbPoints;
                limb_.push_back(image::picturePoint(view, {view.disk.cx + view.disk.radius * std::cos(angle),
                                                           view.disk.cy + view.disk.radius * std::sin(angle)}));
            }
        }
    }
    placeLabels();
}

void GridOverlay::viewChanged(const PictureCanvas& canvas)
{
    canvas_ = &canvas;
    placeLabels();
}

// The compass letters beyond the limb where the sky's directions point from
// the disk's centre as the window shows them (turned, and through the
// correction of a picture seen at an angle), then each degree label beside
// its point of the limb, outwards from the disk's centre, in the order of
// gridLabels, leaving out those that would come near one set before.
void GridOverlay::placeLabels()
{
    placed_.clear();
    if (!canvas_ || !sun_)
        return;
    const image::PictureView& view = sun_->view;
    const QPointF centre = canvas_->toWidget(image::picturePoint(view, {view.disk.cx, view.disk.cy}));
    std::vector<image::LabelCell> cells;
    std::vector<PlacedLabel> wanted;
    const auto add = [&](const image::PicturePoint& at, const QString& text, const QFontMetricsF& metrics,
                         bool letter) {
        const QPointF w = canvas_->toWidget(at);
        const QPointF outward = unit(w - centre);
        cells.push_back({{w.x(), w.y()}, {outward.x(), outward.y()}, metrics.horizontalAdvance(text),
                         letter ? metrics.capHeight() : metrics.height()});
        wanted.push_back({at, QPointF(), text, letter});
    };
    const QFontMetricsF letters(letterFont());
    const struct {
        double positionAngle;
        const char* letter;
    } compass[] = {{0.0, "N"}, {90.0, "E"}, {180.0, "S"}, {270.0, "W"}};
    for (const auto& point : compass) {
        const image::PicturePoint towards = image::unitTowards(image::skyDirectionDeg(view, point.positionAngle));
        add(image::picturePoint(view, {view.disk.cx + towards.x * view.disk.radius,
                                       view.disk.cy + towards.y * view.disk.radius}),
            QString::fromLatin1(point.letter), letters, true);
    }
    const QFontMetricsF labels(labelFont());
    for (const image::GridLabel& label : labels_)
        add(label.at, gridLabelText(label.degrees), labels, false);
    const auto corners = image::setClearOfEachOther(cells, labelGap);
    for (std::size_t k = 0; k < cells.size(); ++k)
        if (corners[k]) {
            PlacedLabel& p = wanted[k];
            p.offset = QPointF(corners[k]->x - cells[k].at.x, corners[k]->y - cells[k].at.y);
            placed_.push_back(p);
        }
}

void GridOverlay::paint(QPainter& painter, const PictureCanvas& canvas)
{
    if (!disk_)
        return;
    if (sun_ && gridShown_) {
        // The grid's points are kept in picture coordinates: a zoom, turn
        // or pan only maps them.
        QColor colour = style_.colour;
        colour.setAlpha(std::clamp(style_.opacityPercent * 255 / 100, 0, 255));
        painter.save();
        painter.setBrush(Qt::NoBrush);
        QPolygonF polygon;
        for (const bool strong : {false, true}) {
            painter.setPen(QPen(colour, style_.lineWidth + (strong ? 1 : 0), Qt::SolidLine, Qt::FlatCap,
                                Qt::RoundJoin));
            for (const image::GridLine& line : grid_) {
                if (line.strong != strong)
                    continue;
                for (const image::Polyline& stretch : line.stretches) {
                    polygon.clear();
                    polygon.reserve(static_cast<qsizetype>(stretch.size()));
                    for (const image::PicturePoint& p : stretch)
                        polygon.append(canvas.toWidget(p));
                    painter.drawPolyline(polygon);
                }
            }
        }
        painter.restore();
    }
    // The outline over the grid's ends, which meet it.
    if (limb_.empty()) {
        drawOnEdge(painter, limbPolygon(canvas.toWidget({disk_->cx, disk_->cy}), disk_->radius * canvas.zoom()),
                   limbColour);
    } else {
        QPolygonF limb;
        limb.reserve(static_cast<qsizetype>(limb_.size()));
        for (const image::PicturePoint& p : limb_)
            limb.append(canvas.toWidget(p));
        drawOnEdge(painter, limb, limbColour);
    }
    if (!sun_ || !gridShown_)
        return;

    // The letters and labels as placeLabels set them, each light on a dark
    // edge, so that it shows on the sky of a photo and on a white scan.
    QColor text = style_.colour;
    text.setAlpha(255);
    const QFont letters = letterFont(), labels = labelFont();
    const QFontMetricsF letterMetrics(letters), labelMetrics(labels);
    painter.save();
    for (const PlacedLabel& label : placed_) {
        const QPointF corner = canvas.toWidget(label.at) + label.offset;
        if (label.letter) {
            QPainterPath path;
            path.addText(corner + QPointF(0.0, letterMetrics.capHeight()), letters, label.text);
            painter.strokePath(path, QPen(letterEdgeColour, letterEdgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.fillPath(path, limbColour);
        } else {
            painter.setFont(labels);
            painter.setPen(QPen(letterEdgeColour));
            painter.drawText(corner + QPointF(1.0, 1.0 + labelMetrics.ascent()), label.text);
            painter.setPen(QPen(text));
            painter.drawText(corner + QPointF(0.0, labelMetrics.ascent()), label.text);
        }
    }
    painter.restore();
}
