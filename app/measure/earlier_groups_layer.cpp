#include "measure/earlier_groups_layer.h"

#include "civil_date.h"
#include "observation.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A mark's ring, in widget pixels: larger than a measured spot's, so that
// a measured spot inside it stays visible.
constexpr double ringRadius = 14.0;
// Lime green, apart from the measured spots' orange, the highlighted
// group's magenta and the grid's light blue.
const QColor markColour(90, 255, 60);

} // namespace

std::vector<EarlierGroupMark> earlierGroupMarks(std::span<const tracking::PredictedGroup> groups,
                                                const image::PictureView& view)
{
    std::vector<EarlierGroupMark> marks;
    for (const tracking::PredictedGroup& g : groups) {
        if (!g.at.visible)
            continue;
        const std::optional<image::PicturePoint> at = image::pictureOf(view, {g.at.latDeg, g.at.cmdDeg});
        if (!at)
            continue;
        const logbook::CivilDate day = logbook::dateOf(g.seen);
        marks.push_back({*at, g.number, QStringLiteral("%1. %2.").arg(day.day).arg(day.month)});
    }
    return marks;
}

void EarlierGroupsLayer::paint(QPainter& painter, const PictureCanvas& canvas)
{
    if (!shown_ || marks_.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    for (const EarlierGroupMark& mark : marks_) {
        const QPointF at = canvas.toWidget(mark.at);
        // A dark ring under the dashed coloured one, for contrast on the
        // bright disk.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 4.0));
        painter.drawEllipse(at, ringRadius, ringRadius);
        painter.setPen(QPen(markColour, 2.0, Qt::DashLine));
        painter.drawEllipse(at, ringRadius, ringRadius);
        // "12 (5. 3.)" below the ring, outlined like the spots' numbers.
        QPainterPath label;
        const QString text = QStringLiteral("%1 (%2)").arg(mark.number).arg(mark.seen);
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        label.addText(at + QPointF(-width / 2.0, ringRadius + 15.0), font, text);
        painter.setPen(QPen(Qt::black, 3.0));
        painter.drawPath(label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(markColour);
        painter.drawPath(label);
    }
    painter.restore();
}
