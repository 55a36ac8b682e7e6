#pragma once

#include "logbook/log_plots.h"

#include <QWidget>

#include <vector>

class PlotView;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The window "Grafy deníku": one of the log's plots (log_plots.h) over a
// span of months, for the observer chosen in the log window, shown as it
// is saved; the k plot with a SILSO file the observer loads. It saves the
// plot as PNG, SVG or PDF.
class PlotWindow : public QWidget {
    Q_OBJECT

public:
    // A window of `owner`, closing with it; `log` outlives it.
    PlotWindow(logbook::Logbook& log, const logbook::Selection& selection, const PlotSpan& span, QWidget* owner);

    // Chooses what to plot; redraws.
    void setKind(PlotKind kind);
    void setSpan(const PlotSpan& span);

    // Reads a SILSO file for the k plot, and remembers it. Throws
    // CommandError (Czech, naming the file) when it cannot be read or is not
    // SILSO's file; the days loaded before stay.
    void loadSilso(const QString& path);

    const Figure& figure() const;

    // The name the save dialog proposes, e.g. graf-r-1965-01-2024-12.png.
    QString proposedName() const;

private:
    void replot();
    void chooseSilso();
    void save();
    PlotSpan span() const;

    logbook::Logbook& log_;
    logbook::Selection selection_;
    std::vector<logbook::SilsoDay> silso_;
    QComboBox* kind_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QPushButton* silsoButton_ = nullptr;
    QLabel* silsoLabel_ = nullptr;
    QPushButton* save_ = nullptr;
    PlotView* view_ = nullptr;
};
