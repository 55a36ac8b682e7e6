/*
 * Draws a Figure with a QPainter into any rectangle: a title, then the panels stacked at equal
 * heights. Each panel gets a grid at chosen ticks, tick labels, axis titles, clipped point clouds
 * and lines, a frame, a legend and a note. Every size is given for a figure 1000 units high and
 * multiplied by unit, which is the area's height divided by 1000, so a 1000-pixel file and a PDF
 * page look alike. Ticks come from niceTicks for plain axes and from calendar dates for time axes.
 */
#include "logbook/plot_painter.h"

#include "civil_date.h"
#include "command/czech_number.h"
#include "paint/fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

const QColor ink(0x20, 0x20, 0x20);
const QColor gridColor(0xdd, 0xdd, 0xdd);

// The figure's font at a pixel height, named by the family it is drawn in,
// so that an SVG names the font its glyphs come from.
QFont plotFont(double pixels, bool bold = false)
{
    QFont font = uiFont(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setFamily(QFontInfo(font).family());
    font.setBold(bold);
    return font;
}

struct Tick {
    double at;
    QString label;
};

// A number of a tick: as many decimals as the step needs.
QString tickLabel(double value, double step)
{
    // This is the number of decimals the step needs: 0.5 gives ceil(0.301) = 1 and 0.02 gives 2.
    // The 1e-9 keeps a step of 0.1, whose logarithm may land just above 1, at one decimal.
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return czechFixed(value, decimals);
}

std::vector<Tick> numberTicks(const PlotAxis& axis)
{
    std::vector<Tick> ticks;
    const std::vector<double> values = niceTicks(axis.from, axis.to, 6);
    // The step is the distance between the first two ticks; a single tick is labelled as a whole
    // number.
    const double step = values.size() > 1 ? values[1] - values[0] : 1.0;
    for (const double v : values)
        ticks.push_back({v, tickLabel(v, step)});
    return ticks;
}

// Ticks of a time axis: at the first of January of every few years over a
// long span, else at the first of every few months, else every few days.
std::vector<Tick> timeTicks(const PlotAxis& axis)
{
    using logbook::CivilDate;
    const double span = axis.to - axis.from;
    std::vector<Tick> ticks;
    const CivilDate first = logbook::civilFromDays(static_cast<long>(std::floor(axis.from)));
    const CivilDate last = logbook::civilFromDays(static_cast<long>(std::ceil(axis.to)));
    // Over three years the ticks fall on years. The step is the first of 1, 2, 5 and so on that
    // gives at most 10 steps over the years spanned, and ticks fall on its multiples. For 1990 to
    // 2024, 34/1 and 34/2 exceed 10 and 34/5 = 6, so the ticks are 1990, 1995 and so on up to
    // 2020.
    if (span > 3 * 365.25) {
        int step = 1;
        for (const int s : {1, 2, 5, 10, 20, 50, 100})
            if ((last.year - first.year) / s <= 10) {
                step = s;
                break;
            }
        for (int year = (first.year + step - 1) / step * step; year <= last.year; year += step)
            ticks.push_back({static_cast<double>(logbook::daysFromCivil({year, 1, 1})), QString::number(year)});
    } else if (span > 62) {
        // This counts the months from the first month to the last; January 2023 to June 2024 gives
        // 17, so the step is 2. Ticks stay on months counted from January (1, 3, 5 and so on), so
        // they line up across years.
        const int months = (last.year - first.year) * 12 + last.month - first.month;
        int step = 1;
        for (const int s : {1, 2, 3, 6, 12})
            if (months / s <= 10) {
                step = s;
                break;
            }
        for (logbook::Month m{first.year, first.month}; m <= logbook::Month{last.year, last.month}; m = m.next())
            if ((m.month - 1) % step == 0)
                ticks.push_back({static_cast<double>(m.firstDay()), QStringLiteral("%1/%2").arg(m.month).arg(m.year)});
    } else {
        int step = 1;
        // For days, the step is the first one giving at most 12 steps over the span; a 30-day span
        // gets step 5.
        for (const int s : {1, 2, 5, 7, 14})
            if (span / s <= 12) {
                step = s;
                break;
            }
        for (long day = static_cast<long>(std::ceil(axis.from)); day <= static_cast<long>(axis.to); day += step) {
            const CivilDate d = logbook::civilFromDays(day);
            ticks.push_back({static_cast<double>(day), QStringLiteral("%1. %2.").arg(d.day).arg(d.month)});
        }
    }
    // Year and month ticks start from the year or month that holds the axis' start, so ticks
    // before the start, and any after the end, are dropped here.
    std::erase_if(ticks, [&](const Tick& t) { return t.at < axis.from || t.at > axis.to; });
    return ticks;
}

std::vector<Tick> ticksOf(const PlotAxis& axis) { return axis.time ? timeTicks(axis) : numberTicks(axis); }

// Squares of the points, one for each cell of the mark's size that any
// point falls in: as dense a cloud looks the same, and a file holds no more
// marks than the panel has room for.
void paintCloud(QPainter& painter, const QTransform& toDevice, const QRectF& plot, const PointCloud& cloud,
                double unit)
{
    // A grid cell is the size of a mark, at least one pixel, and two extra rows and columns take
    // points on the far edges. With size 2, unit 1 and a plot 1500 wide there are 752 columns.
    const double size = std::max(1.0, cloud.size * unit);
    const int columns = static_cast<int>(plot.width() / size) + 2;
    const int rows = static_cast<int>(plot.height() / size) + 2;
    std::vector<bool> taken(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    std::vector<QRectF> marks;
    for (const QPointF& p : cloud.points) {
        const QPointF at = toDevice.map(p);
        const double cx = std::floor((at.x() - plot.left()) / size);
        const double cy = std::floor((at.y() - plot.top()) / size);
        // Points that fall outside the plot are not drawn at all.
        if (!(cx >= 0 && cy >= 0 && cx < columns && cy < rows))
            continue;
        const std::size_t cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(columns) +
                                 static_cast<std::size_t>(cx);
        // The first point in a cell claims it, and its square is centred on that point, not on the
        // cell.
        if (taken[cell])
            continue;
        taken[cell] = true;
        marks.emplace_back(at.x() - size / 2, at.y() - size / 2, size, size);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(cloud.color);
    painter.drawRects(marks.data(), static_cast<int>(marks.size()));
}

void paintLines(QPainter& painter, const QTransform& toDevice, const Polyline& line, double unit)
{
    QPen pen(line.color, std::max(1.0, line.width * unit));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const std::vector<QPointF>& run : line.runs) {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(run.size()));
        for (const QPointF& p : run)
            polygon << toDevice.map(p);
        // A run of one point is drawn as a dot so that it still shows.
        if (polygon.size() == 1)
            painter.drawPoint(polygon.front());
        else
            painter.drawPolyline(polygon);
    }
}

void paintLegend(QPainter& painter, const PlotPanel& panel, const QRectF& plot, double unit)
{
    const QFont font = plotFont(18 * unit);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double y = plot.top() + 10 * unit;
    const double x = plot.left() + 12 * unit;
    // Entries go down from the plot's top left, clouds before lines; an empty legend text adds no
    // entry and takes no space.
    const auto entry = [&](const QColor& color, const QString& text, bool line) {
        if (text.isEmpty())
            return;
        const QRectF swatch(x, y + metrics.height() / 2 - (line ? 2 : 5) * unit, 26 * unit, (line ? 4 : 10) * unit);
        const QRectF label(swatch.right() + 8 * unit, y, metrics.horizontalAdvance(text) + 2, metrics.height());
        // The translucent white reaches 36 units left of the label, covering the 26-unit swatch,
        // its 8-unit gap and 2 more, so marks under the entry are faded.
        painter.fillRect(label.adjusted(-36 * unit, 0, 4 * unit, 0), QColor(255, 255, 255, 210));
        painter.fillRect(swatch, color);
        painter.setPen(ink);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
        y += metrics.height() + 2 * unit;
    };
    for (const PointCloud& cloud : panel.clouds)
        entry(cloud.color, cloud.legend, false);
    for (const Polyline& line : panel.lines)
        entry(line.color, line.legend, true);
}

void paintPanel(QPainter& painter, const QRectF& box, const PlotPanel& panel, double unit)
{
    const QFont labelFont = plotFont(18 * unit);
    const QFontMetricsF metrics(labelFont);
    const std::vector<Tick> xTicks = ticksOf(panel.x);
    const std::vector<Tick> yTicks = ticksOf(panel.y);
    double labelWidth = 0;
    for (const Tick& t : yTicks)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(t.label));
    // The left side leaves room for the upright y title (one text height), a gap and the widest y
    // label. The bottom leaves two text lines, for the x labels and the x title, and the right
    // side leaves 24 units. A plot left with no room draws nothing.
    const double left = box.left() + metrics.height() + 14 * unit + labelWidth;
    const double bottom = box.bottom() - 2 * metrics.height() - 10 * unit;
    const QRectF plot(QPointF(left, box.top()), QPointF(box.right() - 24 * unit, bottom));
    if (plot.width() <= 1 || plot.height() <= 1)
        return;

    const double xSpan = panel.x.to - panel.x.from;
    const double ySpan = panel.y.to - panel.y.from;
    QTransform toDevice;
    toDevice.translate(plot.left(), plot.bottom());
    // Maps data to device: x grows to the right and y grows upward, hence the negative scale from
    // the plot's bottom. A span that is not positive is scaled as 1, which avoids dividing by
    // zero. For x from 0 to 10 on a plot 1000 wide starting at 100, x = 5 maps to 600.
    toDevice.scale(plot.width() / (xSpan > 0 ? xSpan : 1.0), -plot.height() / (ySpan > 0 ? ySpan : 1.0));
    toDevice.translate(-panel.x.from, -panel.y.from);

    // The grid and the tick labels.
    painter.setFont(labelFont);
    painter.setPen(QPen(gridColor, std::max(1.0, unit)));
    for (const Tick& t : xTicks) {
        const double x = toDevice.map(QPointF(t.at, panel.y.from)).x();
        // The pen is set again for each line because drawing the label switches it to ink.
        painter.setPen(QPen(gridColor, std::max(1.0, unit)));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(ink);
        const double w = metrics.horizontalAdvance(t.label);
        painter.drawText(QRectF(x - w / 2 - 2, plot.bottom() + 4 * unit, w + 4, metrics.height()), Qt::AlignCenter,
                         t.label);
    }
    for (const Tick& t : yTicks) {
        const double y = toDevice.map(QPointF(panel.x.from, t.at)).y();
        painter.setPen(QPen(gridColor, std::max(1.0, unit)));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(ink);
        painter.drawText(QRectF(plot.left() - labelWidth - 8 * unit, y - metrics.height() / 2, labelWidth + 2,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, t.label);
    }
    // The axis titles: x under its labels, y upright along the left.
    painter.drawText(QRectF(plot.left(), plot.bottom() + 6 * unit + metrics.height(), plot.width(), metrics.height()),
                     Qt::AlignCenter, panel.x.title);
    painter.save();
    // The painter is turned a quarter turn counter-clockwise about the middle of the left strip,
    // so the y title reads upward along the plot's height.
    painter.translate(box.left() + metrics.height() / 2 + 2 * unit, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -metrics.height() / 2, plot.height(), metrics.height()),
                     Qt::AlignCenter, panel.y.title);
    painter.restore();

    // The marks, within the frame.
    painter.save();
    // Clipping keeps marks beyond the axis ranges inside the frame; restore lifts the clip again
    // before the frame, legend and note are drawn.
    painter.setClipRect(plot);
    for (const PointCloud& cloud : panel.clouds)
        paintCloud(painter, toDevice, plot, cloud, unit);
    for (const Polyline& line : panel.lines)
        paintLines(painter, toDevice, line, unit);
    painter.restore();

    // The frame is drawn after the marks so it lies on top of them.
    painter.setPen(QPen(ink, std::max(1.0, unit)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    paintLegend(painter, panel, plot, unit);
    if (!panel.note.isEmpty()) {
        painter.setFont(labelFont);
        const double w = metrics.horizontalAdvance(panel.note) + 2;
        // The note sits right-aligned at the plot's upper right, behind the same faded white as
        // the legend.
        const QRectF noteBox(plot.right() - w - 12 * unit, plot.top() + 10 * unit, w, metrics.height());
        painter.fillRect(noteBox.adjusted(-4 * unit, 0, 4 * unit, 0), QColor(255, 255, 255, 210));
        painter.setPen(ink);
        painter.drawText(noteBox, Qt::AlignRight | Qt::AlignVCenter, panel.note);
    }
}

} // namespace

std::vector<double> niceTicks(double from, double to, int count)
{
    std::vector<double> ticks;
    // The result is empty for an empty or reversed range, a NaN bound, or a count below 1.
    if (!(to > from) || count < 1)
        return ticks;
    // rough is the span per tick, and step is the smallest of 1, 2, 5 or 10 times its power of ten
    // that is at least rough. From 3 to 97 with 6 ticks: rough is 15.7, the power is 10 and the
    // step is 20, giving ticks 20, 40, 60 and 80.
    const double rough = (to - from) / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    // The 1e-9 margins keep a bound that equals a tick up to rounding. A value that should be 0 is
    // snapped to 0 so it is not labelled as a tiny negative.
    for (double v = std::ceil(from / step - 1e-9) * step; v <= to + step * 1e-9; v += step)
        ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    return ticks;
}

void paintFigure(QPainter& painter, const QRectF& area, const Figure& figure)
{
    // A 1000-pixel-high file gives unit 1.
    const double unit = area.height() / 1000.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    const QFont titleFont = plotFont(26 * unit, true);
    const QFontMetricsF titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(ink);
    const QRectF titleBox(area.left(), area.top() + 12 * unit, area.width(), titleMetrics.height());
    painter.drawText(titleBox, Qt::AlignCenter, figure.title);
    const QRectF body(QPointF(area.left() + 16 * unit, titleBox.bottom() + 16 * unit),
                      QPointF(area.right() - 8 * unit, area.bottom() - 12 * unit));
    // With no panels, only emptyText is drawn and the loop below does nothing.
    if (figure.panels.empty()) {
        painter.setFont(plotFont(22 * unit));
        painter.drawText(body, Qt::AlignCenter | Qt::TextWordWrap, figure.emptyText);
    }
    const double gap = 24 * unit;
    const double count = static_cast<double>(figure.panels.size());
    // The body, less the gaps, is shared equally: a body 900 high with 3 panels gives (900 - 48) /
    // 3 = 284 for each panel.
    const double height = (body.height() - gap * (count - 1)) / std::max(1.0, count);
    for (std::size_t i = 0; i < figure.panels.size(); ++i) {
        const QRectF box(body.left(), body.top() + static_cast<double>(i) * (height + gap), body.width(), height);
        paintPanel(painter, box, figure.panels[i], unit);
    }
    painter.restore();
}
