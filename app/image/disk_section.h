#pragma once

#include "image/sun_picture.h"

#include <QGroupBox>

class MessageLabel;
class QLabel;
class QPushButton;

// The section "Disk": the disk's centre and radius in picture pixels, how it
// was found and how well the limb fits a circle (or that it is an ellipse,
// and the picture corrected for it), and the limb points the
// user clicks for a disk of his own.
class DiskSection : public QGroupBox {
    Q_OBJECT

public:
    DiskSection();
    void show(const SunPictureFacts& facts);
    // Shows whether limb points are being clicked, without a signal.
    void showLimbPointsActive(bool active);

signals:
    void limbPointsToggled(bool active);
    void clearLimbPointsRequested();

private:
    QLabel* centre_ = nullptr;
    QLabel* radius_ = nullptr;
    MessageLabel* source_ = nullptr;
    MessageLabel* residual_ = nullptr;
    MessageLabel* shape_ = nullptr;
    QPushButton* limbPoints_ = nullptr;
    QPushButton* clearLimbPoints_ = nullptr;
};
