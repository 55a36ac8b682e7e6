/*
 * Keeps one figure and repaints it over the widget's whole rectangle.
 */
#include "logbook/plot_view.h"

#include "logbook/plot_painter.h"

#include <QPainter>

PlotView::PlotView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(480, 300);
    // paintFigure lays white paper over the whole area, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotView::setFigure(Figure figure)
{
    figure_ = std::move(figure);
    update();
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFigure(painter, rect(), figure_);
}
