#pragma once

#include <QGroupBox>

class MessageLabel;
class QCheckBox;

// The section "Zobrazení": the grid shown or hidden, the zoom, and for a
// picture of more than 8 bits (16-bit, floating-point, FITS) the range of
// brightness shown.
class ViewSection : public QGroupBox {
    Q_OBJECT

public:
    // `deep`: whether the picture has a brightness range to choose.
    explicit ViewSection(bool deep);
    void showGridShown(bool shown);
    void showStretch(const QString& text);

signals:
    void gridToggled(bool shown);
    void fitRequested();
    void zoomInRequested();
    void zoomOutRequested();
    // Widen (+1) or narrow (-1) the brightness range by a step.
    void stretchStepped(int step);

private:
    QCheckBox* gridShown_ = nullptr;
    MessageLabel* stretch_ = nullptr;
};
