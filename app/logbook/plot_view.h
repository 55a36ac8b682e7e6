#pragma once

#include "logbook/plot_figure.h"

#include <QWidget>

// A figure on the screen, drawn to the widget's size by the same painter as
// the saved files.
class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);

    void setFigure(Figure figure);
    const Figure& figure() const { return figure_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Figure figure_;
};
