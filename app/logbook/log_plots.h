#pragma once

// The log's plots, built as figures (plot_figure.h) from what the log
// holds over a span of months:
//   r          the day's R of every observing day, with the monthly mean of R
//              and of the northern and southern R
//   butterfly  every group's latitude against time, a mark for each day a
//              group was seen
//   k          the observer's R against SILSO's international number: the k
//              factor month by month with the factor of the whole span, and
//              each paired day with the line through the origin

#include "logbook/plot_figure.h"

#include "civil_date.h"
#include "k_factor.h"
#include "logbook_store.h"

#include <QString>

#include <optional>
#include <vector>

enum class PlotKind { r, butterfly, k };

// "r", "butterfly", "k" and back.
QString plotKindName(PlotKind kind);
std::optional<PlotKind> plotKindNamed(const QString& name);

// The months a plot covers, both included.
struct PlotSpan {
    logbook::Month from;
    logbook::Month to;

    long firstDay() const { return from.firstDay(); }
    long endDay() const { return to.endDay(); }
};

Figure rFigure(const std::vector<logbook::DayCounts>& days, const PlotSpan& span, const QString& whose);
Figure butterflyFigure(const std::vector<logbook::GroupPoint>& groups, const PlotSpan& span, const QString& whose);
Figure kFigure(const logbook::KComparison& comparison, const PlotSpan& span, const QString& whose);

// Reads what a plot needs from the log and builds it; the k plot compares
// with `silso` (SILSO's days, readSilsoDaily), which it needs. Throws
// logbook::LogbookError as the log's queries do.
Figure logPlot(logbook::Logbook& log, PlotKind kind, const PlotSpan& span, const logbook::Selection& selection,
               const std::vector<logbook::SilsoDay>& silso);
