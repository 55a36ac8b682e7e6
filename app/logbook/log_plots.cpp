/*
 * Turns what the log holds over a span of months into Figure values for the three plots. Each
 * builder sets a title from the span and the observer. It returns a figure with only emptyText
 * when there is nothing to draw; otherwise it fills panels with point clouds and polylines on
 * their axes. logPlot queries the log over the span's days and hands the result to the matching
 * builder. The helpers choose axis tops, month midpoints, Czech count wording and mark sizes.
 */
#include "logbook/log_plots.h"

#include "command/czech_number.h"
#include "logbook/plot_painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Colours shared by all three plots: grey for daily values, near-black for means, blue for the
// north, red for the south.
const QColor dailyColor(0xa0, 0xa0, 0xa0);
const QColor meanColor(0x10, 0x10, 0x10);
const QColor northColor(0x1f, 0x5f, 0xbf);
const QColor southColor(0xc0, 0x39, 0x2b);

QString spanText(const PlotSpan& span, const QString& whose)
{
    // A span of one month names it once; a longer span is written "from až to". The observer
    // follows after a comma when one is given.
    QString text = span.from == span.to
                       ? QString::fromStdString(logbook::monthText(span.from))
                       : QStringLiteral("%1 až %2")
                             .arg(QString::fromStdString(logbook::monthText(span.from)),
                                  QString::fromStdString(logbook::monthText(span.to)));
    return whose.isEmpty() ? text : text + QStringLiteral(", ") + whose;
}

PlotAxis timeAxis(const PlotSpan& span)
{
    // The time axis runs in day numbers, from the first month's first day to the last month's end
    // day.
    return {static_cast<double>(span.firstDay()), static_cast<double>(span.endDay()), QStringLiteral("datum (UT)"),
            true};
}

// A round upper limit a little above `top`, at least `least`.
double roundedUp(double top, double least)
{
    // The value is padded by 5% and then rounded up to a multiple of niceTicks' step. If the step
    // is 20, a top of 137 gives 143.85 and then 160. The 1e-9 keeps an exact multiple such as 140
    // from rising a whole step. With fewer than two ticks the padded value is used as it is.
    const double wanted = std::max(top * 1.05, least);
    const std::vector<double> ticks = niceTicks(0.0, wanted, 6);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : wanted;
    return std::ceil(wanted / step - 1e-9) * step;
}

// The middle of a month, for its mean.
double middleOf(const logbook::Month& month)
{
    return (static_cast<double>(month.firstDay()) + static_cast<double>(month.endDay())) / 2.0;
}

// A count with its thousands set apart by a no-break space, as Czech
// writes them: 21 915.
QString countText(std::size_t count)
{
    // Spaces are inserted from the right every three digits while the position stays above 0.
    // 21915 becomes "21 915", 1234567 becomes "1 234 567", and 123456 becomes "123 456" with no
    // leading space.
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

QString daysText(int days)
{
    const QString count = countText(static_cast<std::size_t>(days));
    // Czech plural: 1 gives "den", 2 to 4 give "dny", and every other count, 0 included, gives
    // "dní".
    return days == 1 ? QStringLiteral("1 den") : days >= 2 && days <= 4 ? count + QStringLiteral(" dny")
                                                                          : count + QStringLiteral(" dní");
}

// Marks large enough to see one by one where there are few of them.
double markSize(std::size_t count) { return count <= 400 ? 7.0 : count <= 4000 ? 4.5 : 3.0; }

} // namespace

QString plotKindName(PlotKind kind)
{
    // These names are the keys that plotKindNamed matches against; the return after the switch is
    // reached only for a value outside the enum.
    switch (kind) {
    case PlotKind::r: return QStringLiteral("r");
    case PlotKind::butterfly: return QStringLiteral("butterfly");
    case PlotKind::k: return QStringLiteral("k");
    }
    return {};
}

std::optional<PlotKind> plotKindNamed(const QString& name)
{
    // Compares each kind's name in turn, so an unknown or differently cased name gives nullopt.
    for (const PlotKind kind : {PlotKind::r, PlotKind::butterfly, PlotKind::k})
        if (plotKindName(kind) == name)
            return kind;
    return std::nullopt;
}

Figure rFigure(const std::vector<logbook::DayCounts>& days, const PlotSpan& span, const QString& whose)
{
    Figure figure;
    figure.title = QStringLiteral("Relativní číslo R = 10 g + f, ") + spanText(span, whose);
    // With no days the figure has a title and emptyText but no panel.
    if (days.empty()) {
        figure.emptyText = QStringLiteral("Deník za toto období nemá žádné pozorování.");
        return figure;
    }
    // Each day's R is placed at day + 0.5, the middle of the day.
    PointCloud daily{{}, dailyColor, markSize(days.size()), QStringLiteral("R dne")};
    daily.points.reserve(days.size());
    Polyline mean{{}, meanColor, 2.5, QStringLiteral("měsíční průměr R")};
    Polyline north{{}, northColor, 1.8, QStringLiteral("měsíční průměr R severní polokoule")};
    Polyline south{{}, southColor, 1.8, QStringLiteral("měsíční průměr R jižní polokoule")};
    double top = 0.0;
    long sum = 0;
    // Monthly means, a run broken by each month without an observation.
    std::optional<logbook::Month> month;
    std::optional<logbook::Month> previous;
    double r = 0, rn = 0, rs = 0;
    int n = 0;
    // Adds the finished month's mean to all three lines. A new run starts in each line unless this
    // month directly follows the last one closed. For example, January and March observed with
    // February missing give two separate runs.
    const auto closeMonth = [&] {
        if (n == 0)
            return;
        if (!previous || previous->next() != *month) {
            mean.runs.emplace_back();
            north.runs.emplace_back();
            south.runs.emplace_back();
        }
        // Each mean divides the summed daily R by the month's observing days: days with R 30 and
        // 50 give 40.
        for (auto [line, value] : {std::pair{&mean, r}, std::pair{&north, rn}, std::pair{&south, rs}})
            line->runs.back().emplace_back(middleOf(*month), value / n);
        previous = month;
        r = rn = rs = 0;
        n = 0;
    };
    for (const logbook::DayCounts& d : days) {
        const logbook::Month m = logbook::monthOfDay(d.day);
        // A month is closed when the next day falls in another month, so the days must arrive in
        // day order for each month to get a single point.
        if (month && m != *month)
            closeMonth();
        month = m;
        r += d.counts.r();
        rn += d.counts.rNorth();
        rs += d.counts.rSouth();
        ++n;
        daily.points.emplace_back(static_cast<double>(d.day) + 0.5, d.counts.r());
        top = std::max(top, static_cast<double>(d.counts.r()));
        sum += d.counts.r();
    }
    // The last month has no following day to close it, so it is closed here.
    closeMonth();
    // A month alone in its run is drawn across the month.
    for (Polyline* line : {&mean, &north, &south})
        for (std::vector<QPointF>& run : line->runs)
            if (run.size() == 1) {
                // A run with one point would draw no line, so it becomes a level segment across
                // its month. The point's x is mid-month, so truncating it to a day stays inside
                // that month.
                const logbook::Month m = logbook::monthOfDay(static_cast<long>(run.front().x()));
                run = {QPointF(m.firstDay(), run.front().y()), QPointF(m.endDay(), run.front().y())};
            }
    PlotPanel panel;
    panel.x = timeAxis(span);
    // The y axis reaches at least 10, so a span where every R is 0 still has an axis.
    panel.y = {0.0, roundedUp(top, 10.0), QStringLiteral("R"), false};
    panel.clouds.push_back(std::move(daily));
    panel.lines = {std::move(north), std::move(south), std::move(mean)};
    // The average is the sum of daily R over the number of days: 3 days summing 120 give 40.
    panel.note = QStringLiteral("%1, průměr R %2")
                     .arg(daysText(static_cast<int>(days.size())),
                          czechFixed(static_cast<double>(sum) / static_cast<double>(days.size()), 1));
    figure.panels.push_back(std::move(panel));
    return figure;
}

Figure butterflyFigure(const std::vector<logbook::GroupPoint>& groups, const PlotSpan& span, const QString& whose)
{
    Figure figure;
    figure.title = QStringLiteral("Motýlkový diagram skupin, ") + spanText(span, whose);
    if (groups.empty()) {
        figure.emptyText = QStringLiteral("Deník za toto období nemá žádnou skupinu s polohou (jen pozorování ze "
                                          "snímků mají skupiny).");
        return figure;
    }
    PointCloud north{{}, northColor, markSize(groups.size()), QStringLiteral("skupina severní polokoule")};
    PointCloud south{{}, southColor, markSize(groups.size()), QStringLiteral("skupina jižní polokoule")};
    // The latitude axis spans at least ±50. The widest |latitude| is rounded up to tens and capped
    // at 90, so 57 gives ±60.
    double reach = 50.0;
    for (const logbook::GroupPoint& g : groups) {
        (g.latDeg >= 0.0 ? north : south).points.emplace_back(g.day, g.latDeg);
        reach = std::max(reach, std::fabs(g.latDeg));
    }
    reach = std::min(90.0, std::ceil(reach / 10.0) * 10.0);
    PlotPanel panel;
    panel.x = timeAxis(span);
    panel.y = {-reach, reach, QStringLiteral("heliografická šířka (°)"), false};
    panel.note = QStringLiteral("%1 záznamů skupin").arg(countText(groups.size()));
    panel.clouds = {std::move(north), std::move(south)};
    figure.panels.push_back(std::move(panel));
    return figure;
}

Figure kFigure(const logbook::KComparison& comparison, const PlotSpan& span, const QString& whose)
{
    Figure figure;
    figure.title = QStringLiteral("Osobní koeficient k vůči SILSO, ") + spanText(span, whose);
    // No paired days, or an overall k that is NaN, gives the empty figure.
    if (comparison.pairs.empty() || std::isnan(comparison.all.k)) {
        figure.emptyText = QStringLiteral("Deník a soubor SILSO nemají za toto období společný den s dobrým "
                                          "seeingem a nenulovým R.");
        return figure;
    }
    const logbook::KFit& all = comparison.all;
    const QString summary = QStringLiteral("k = %1 · R² = %2 · %3")
                                .arg(czechFixed(all.k, 3), czechFixed(all.r2, 3), daysText(all.days));

    PlotPanel months;
    months.x = timeAxis(span);
    PointCloud monthly{{}, meanColor, 8.0, QStringLiteral("k měsíce")};
    // Low and high start from the overall k, so its line stays inside the y range. Months whose k
    // is NaN are skipped.
    double low = all.k;
    double high = all.k;
    for (const logbook::MonthFit& m : comparison.months)
        if (!std::isnan(m.fit.k)) {
            monthly.points.emplace_back(middleOf(m.month), m.fit.k);
            low = std::min(low, m.fit.k);
            high = std::max(high, m.fit.k);
        }
    // The pad is 15% of the spread, at least 0.05, and the bottom never goes below 0. Monthly k
    // from 0.6 to 0.8 gives a pad of 0.05 and a range of 0.55 to 0.85.
    const double pad = std::max(0.05, (high - low) * 0.15);
    months.y = {std::max(0.0, low - pad), high + pad, QStringLiteral("k"), false};
    months.clouds.push_back(std::move(monthly));
    // The overall k is drawn as a level line across the whole time axis.
    months.lines.push_back({{{QPointF(months.x.from, all.k), QPointF(months.x.to, all.k)}},
                            northColor,
                            1.5,
                            QStringLiteral("k celého období")});
    months.note = summary;

    PlotPanel scatter;
    double ownTop = 0.0;
    double silsoTop = 0.0;
    PointCloud days{{}, dailyColor.darker(140), markSize(comparison.pairs.size()), QStringLiteral("den")};
    for (const logbook::PairedDay& p : comparison.pairs) {
        days.points.emplace_back(p.own, p.silso);
        ownTop = std::max(ownTop, p.own);
        silsoTop = std::max(silsoTop, p.silso);
    }
    scatter.x = {0.0, roundedUp(ownTop, 10.0), QStringLiteral("R pozorovatele"), false};
    scatter.y = {0.0, roundedUp(silsoTop, 10.0), QStringLiteral("SN (SILSO)"), false};
    scatter.clouds.push_back(std::move(days));
    // The fitted line runs from the origin with slope k to the end of the x axis.
    scatter.lines.push_back({{{QPointF(0.0, 0.0), QPointF(scatter.x.to, all.k * scatter.x.to)}},
                             northColor,
                             1.5,
                             QStringLiteral("SN = k · R")});
    figure.panels = {std::move(months), std::move(scatter)};
    return figure;
}

Figure logPlot(logbook::Logbook& log, PlotKind kind, const PlotSpan& span, const logbook::Selection& selection,
               const std::vector<logbook::SilsoDay>& silso)
{
    // With no observer selected whose stays empty, and the title then carries only the months.
    const QString whose = selection.observer ? QString::fromStdString(*selection.observer) : QString();
    switch (kind) {
    // Every kind queries the same days, the span's first to end day, with the same selection; k
    // pairs those day counts with silso.
    case PlotKind::r: return rFigure(log.dayCounts(span.firstDay(), span.endDay(), selection), span, whose);
    case PlotKind::butterfly:
        return butterflyFigure(log.groupPoints(span.firstDay(), span.endDay(), selection), span, whose);
    case PlotKind::k:
        return kFigure(logbook::compareWithSilso(log.dayCounts(span.firstDay(), span.endDay(), selection), silso),
                       span, whose);
    }
    // Reached only for a value outside the enum; it returns an empty Figure.
    return {};
}
