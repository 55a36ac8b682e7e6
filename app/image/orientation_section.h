#pragma once

#include "image/sun_picture.h"

#include <QGroupBox>

class DecimalBox;
class MessageLabel;
class QCheckBox;
class QPushButton;

// The section "Orientace": where celestial north points in the picture and
// whether it is mirrored (for a picture whose FITS header does not give
// its axes), the helpers that find north from a drift or a mark, and where
// the Sun's north pole lies in the picture.
class OrientationSection : public QGroupBox {
    Q_OBJECT

public:
    OrientationSection();
    void show(const SunPictureFacts& facts);
    // Shows the user's orientation, without signals.
    void showSky(const image::SkyOrientation& sky);

signals:
    void northChosen(double degrees);
    void mirroredChosen(bool mirrored);
    void driftRequested();
    void northMarkRequested();
    // What was typed for north could not be used; `message` says why, in
    // Czech, for the line under the picture.
    void refused(const QString& message);

private:
    MessageLabel* note_ = nullptr;
    DecimalBox* north_ = nullptr;
    QCheckBox* mirrored_ = nullptr;
    QPushButton* drift_ = nullptr;
    QPushButton* northMark_ = nullptr;
    MessageLabel* axis_ = nullptr;
};
