// The plots' figures built from the log's days and groups: monthly means
// where there are days, runs broken by a month without any, a month alone
// drawn across the month, groups by hemisphere, and ticks at round values.

#include "logbook/log_plots.h"
#include "logbook/plot_painter.h"
#include "qstring_printing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using logbook::daysFromCivil;

// A day of 2024 with all its counts in one hemisphere, north unless north is false.
logbook::DayCounts day(int month, int dayOfMonth, int groups, int spots, bool north = true)
{
    logbook::DayCounts d;
    d.day = daysFromCivil({2024, month, dayOfMonth});
    d.counts = north ? logbook::HemisphereCounts{groups, 0, spots, 0} : logbook::HemisphereCounts{0, groups, 0, spots};
    return d;
}

double middle(int month)
{
    const logbook::Month m{2024, month};
    // The midpoint of the two day numbers, used as the x of a monthly mean.
    return (static_cast<double>(m.firstDay()) + static_cast<double>(m.endDay())) / 2.0;
}

TEST(LogPlotsTest, MonthlyMeansRunWhereThereAreDays)
{
    // January twice (R 20 and 40, northern and southern), February once,
    // March nothing, April once.
    const Figure figure = rFigure({day(1, 3, 1, 10), day(1, 20, 2, 20, false), day(2, 1, 1, 1), day(4, 9, 3, 7)},
                                  {{2024, 1}, {2024, 4}}, QStringLiteral("HUZR"));
    ASSERT_EQ(figure.panels.size(), 1u);
    const PlotPanel& panel = figure.panels[0];
    EXPECT_EQ(panel.clouds[0].points.size(), 4u);
    EXPECT_EQ(panel.x.from, daysFromCivil({2024, 1, 1}));
    EXPECT_EQ(panel.x.to, daysFromCivil({2024, 5, 1}));
    // lines[2] is the mean R over both hemispheres.
    const Polyline& mean = panel.lines[2];
    // March has no days, so the line breaks there into two runs.
    ASSERT_EQ(mean.runs.size(), 2u);
    EXPECT_EQ(mean.runs[0], (std::vector<QPointF>{{middle(1), 30.0}, {middle(2), 11.0}}));
    // April is alone in its run, so its mean of 37 is drawn flat from 1 April to 1 May.
    EXPECT_EQ(mean.runs[1], (std::vector<QPointF>{{static_cast<double>(daysFromCivil({2024, 4, 1})), 37.0},
                                                 {static_cast<double>(daysFromCivil({2024, 5, 1})), 37.0}}));
    // The hemispheres' means: January's 20 north and 40 south, each over
    // both days.
    EXPECT_EQ(panel.lines[0].runs[0][0].y(), 10.0);
    EXPECT_EQ(panel.lines[1].runs[0][0].y(), 20.0);
    // (20 + 40 + 11 + 37) / 4 = 27.0, printed with a decimal comma.
    EXPECT_EQ(panel.note, QStringLiteral("4 dny, průměr R 27,0"));
    EXPECT_NE(figure.title.indexOf(QStringLiteral("2024-01 až 2024-04, HUZR")), -1);
    // The axis reaches at least the largest R, January's 40.
    EXPECT_GE(panel.y.to, 40.0);
}

TEST(LogPlotsTest, WhatHasNothingToPlotSaysSo)
{
    const PlotSpan may{{2024, 5}, {2024, 5}};
    // Each builder, given no data, makes no panel and gives a text to show instead.
    for (const Figure& figure : {rFigure({}, may, {}), butterflyFigure({}, may, {}), kFigure({}, may, {})}) {
        EXPECT_TRUE(figure.panels.empty());
        EXPECT_FALSE(figure.emptyText.isEmpty());
    }
}

TEST(LogPlotsTest, TheButterflyDiagramSplitsTheHemispheresAndReachesItsGroups)
{
    // Latitudes 12 and 0.0 go into the first cloud, and −0.5 and −63 into the second. The y axis
    // is ±70, so it holds −63.
    const Figure figure = butterflyFigure({{19800.5, 12.0}, {19801.5, -0.5}, {19802.5, 0.0}, {19803.5, -63.0}},
                                          {{2024, 1}, {2024, 12}}, {});
    const PlotPanel& panel = figure.panels[0];
    EXPECT_EQ(panel.clouds[0].points.size(), 2u);
    EXPECT_EQ(panel.clouds[1].points.size(), 2u);
    EXPECT_EQ(panel.y.from, -70.0);
    EXPECT_EQ(panel.y.to, 70.0);
}

TEST(LogPlotsTest, TicksFallOnRoundValues)
{
    const struct {
        const char* name;
        double from, to;
        std::vector<double> ticks;
    } rows[] = {
        {"R up to 300", 0, 300, {0, 50, 100, 150, 200, 250, 300}},
        {"latitudes", -50, 50, {-40, -20, 0, 20, 40}},
        {"k", 0.45, 0.8, {0.5, 0.6, 0.7, 0.8}},
        {"k of a steady observer", 0.55, 0.65, {0.56, 0.58, 0.6, 0.62, 0.64}},
        {"an empty range", 5, 5, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Six is the wanted tick count. Ticks lie on a round step inside the range: 50 for 0–300,
        // 20 for ±50, 0.1 and 0.02 for the two k ranges. An empty range gives none.
        const std::vector<double> ticks = niceTicks(row.from, row.to, 6);
        ASSERT_EQ(ticks.size(), row.ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], row.ticks[i], 1e-12);
    }
}

} // namespace
