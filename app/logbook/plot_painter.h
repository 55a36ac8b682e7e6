#pragma once

#include "logbook/plot_figure.h"

#include <QRectF>

#include <vector>

class QPainter;

// Draws a figure into an area of a painter's device: white paper, the
// title, and each panel with its frame, grid, tick labels (Czech decimal
// commas, years or months on a time axis), axis titles, marks, legend and
// note. Every size is in proportion to the area's height, so that the
// screen, a PNG, an SVG and a PDF show the same figure.
void paintFigure(QPainter& painter, const QRectF& area, const Figure& figure);

// Round tick values within [from, to]: steps of 1, 2 or 5 times a power of
// ten, about `count` of them.
std::vector<double> niceTicks(double from, double to, int count);
