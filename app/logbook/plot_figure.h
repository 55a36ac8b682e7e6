#pragma once

// What a plot of the log shows, apart from how it is drawn: panels of marks
// in their own coordinates, each with its axes, legend and note. The log's
// plots are built as figures (log_plots.h) and drawn by one painter
// (plot_painter.h) on the screen and into PNG, SVG and PDF files alike.

#include <QColor>
#include <QPointF>
#include <QString>

#include <vector>

// Points drawn as small squares of `size` pixels of a figure 1000 pixels
// high.
struct PointCloud {
    std::vector<QPointF> points;
    QColor color;
    double size = 2.0;
    QString legend; // empty: not in the legend
};

// Lines through points, each run drawn on its own (a gap between runs).
struct Polyline {
    std::vector<std::vector<QPointF>> runs;
    QColor color;
    double width = 1.5;
    QString legend;
};

// An axis: its range, its title and whether it counts days from
// 1970-01-01 (ticks at years or months) or plain numbers.
struct PlotAxis {
    double from = 0.0;
    double to = 1.0;
    QString title;
    bool time = false;
};

struct PlotPanel {
    PlotAxis x;
    PlotAxis y;
    std::vector<PointCloud> clouds;
    std::vector<Polyline> lines;
    // A line of text in the panel's upper right corner.
    QString note;
};

struct Figure {
    QString title;
    // Stacked from the top, sharing the height equally.
    std::vector<PlotPanel> panels;
    // Said in the middle when there is nothing to plot.
    QString emptyText;
};
