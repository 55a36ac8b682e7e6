#pragma once

#include "image/grid_style.h"

#include <QGroupBox>

class DecimalBox;
class MessageLabel;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

// Which north "Zobrazit severem nahoru" turns up: the Sun's (the end of its
// axis) or the sky's.
enum class NorthUp { Sun, Sky };

// The section "Zobrazení": the grid shown or hidden and how it is drawn
// (spacing, longitudes, colour, opacity, width), the view's turn (typed, or
// the Sun's or the sky's north up), the zoom, and for a picture of more
// than 8 bits (16-bit, floating-point, FITS) the range of brightness shown.
// The turn and the grid's style change only how the picture is shown.
class ViewSection : public QGroupBox {
    Q_OBJECT

public:
    // `deep`: whether the picture has a brightness range to choose.
    explicit ViewSection(bool deep);
    void showGridShown(bool shown);
    // Show a value without a signal.
    void showGridStyle(const GridStyle& style);
    void showTurn(double degrees);
    // Whether the picture's north is known, so that it can be turned up.
    void setNorthKnown(bool known);
    void showStretch(const QString& text);

signals:
    void gridToggled(bool shown);
    void gridStyleChosen(const GridStyle& style);
    // Degrees counterclockwise as shown, -180 to 180.
    void turnChosen(double degrees);
    void northUpRequested(NorthUp north);
    // A turn typed that is no number or out of its range, with why.
    void refused(const QString& why);
    void fitRequested();
    void zoomInRequested();
    void zoomOutRequested();
    // Widen (+1) or narrow (-1) the brightness range by a step.
    void stretchStepped(int step);

private:
    GridStyle chosenStyle() const;

    QCheckBox* gridShown_ = nullptr;
    QComboBox* spacing_ = nullptr;
    QCheckBox* carrington_ = nullptr;
    QComboBox* colour_ = nullptr;
    QSpinBox* opacity_ = nullptr;
    QSpinBox* width_ = nullptr;
    DecimalBox* turn_ = nullptr;
    QPushButton* northUp_ = nullptr;
    QComboBox* whichNorth_ = nullptr;
    MessageLabel* stretch_ = nullptr;
};
