#pragma once

#include "image/brightness_stretch.h"
#include "image/grid_overlay.h"
#include "image/picture_file.h"
#include "image/picture_tools.h"
#include "image/sun_picture.h"

#include <QWidget>

#include <optional>

class PictureCanvas;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TimeEntry;

// The window "Snímek Slunce": a photo, scan or FITS image of the Sun with
// the disk's outline and the grid of the picture's instant laid over it,
// and beside it a panel of sections: the picture's time and where it came
// from, the Sun's B0, P, L0 and rotation for it, the disk and how it was
// found, the orientation, and the view. A command stores a choice and shows
// everything anew at once; the canvas only draws.
class SunPictureWindow : public QWidget {
    Q_OBJECT

public:
    // The window for a picture that has been opened; it finds the disk
    // (unless the FITS header gives it) before it is shown. It closes with
    // its parent.
    SunPictureWindow(OpenedPicture picture, QWidget* parent);

    // For the features built on the window: the picture view (which maps
    // between widget and picture coordinates and takes layers), the side
    // panel (a section is added below the others), and what is shown.
    PictureCanvas* canvas() const { return canvas_; }
    void addSection(QGroupBox* section);
    // Scrolls the side panel to show a section.
    void showSection(QGroupBox* section);
    const OpenedPicture& picture() const { return picture_; }
    const SunPictureFacts& facts() const { return facts_; }
    const PictureChoices& choices() const { return choices_; }
    // Whether a helper (limb points, a pick of points) takes the clicks on
    // the picture, so that other layers leave them alone.
    bool helperActive() const { return limbPoints_.active() || picker_.picking(); }
    // A line of text under the picture, for what a click did or why it did
    // nothing; empty hides it.
    void showHint(const QString& text);

    // The commands; each shows the result at once.
    void setGivenTime(const std::optional<QDateTime>& utc);
    // A time put into the time entry with "Použít zadaný čas" checked, as the
    // user would type it, and used.
    void enterGivenTime(const QDateTime& utc);
    void setCameraZone(const QTimeZone& zone);
    void setNorth(double degrees);
    void setMirrored(bool mirrored);
    void setGridShown(bool shown);
    // Widens (> 0) or narrows (< 0) the automatic brightness stretch by that
    // many steps; for a 16-bit, floating-point or FITS picture.
    void setStretchSteps(int steps);
    // Starts the helpers: two clicks on the same feature before and after
    // a drift, or one on the north mark of a sheet.
    void pickDrift();
    void pickNorthMark();
    void setLimbPointsActive(bool active);
    void clearLimbPoints();
    // Replaces the limb points, as a measurement file brings them back.
    void setLimbPoints(const std::vector<image::PicturePoint>& points);

signals:
    // The time, disk or orientation changed: what is shown beside the
    // picture was computed anew.
    void factsChanged();

private:
    void buildControls();
    QGroupBox* buildTimeSection();
    QGroupBox* buildSunSection();
    QGroupBox* buildDiskSection();
    QGroupBox* buildOrientationSection();
    QGroupBox* buildViewSection();
    // Computes the facts from the picture and the choices, and shows them.
    void refresh();
    void showTime();
    void showSun();
    void showDisk();
    void showOrientation();
    void restretch();

    OpenedPicture picture_;
    std::optional<image::PictureDisk> automaticDisk_;
    PictureChoices choices_;
    SunPictureFacts facts_;
    BrightnessStretch automaticStretch_;
    int stretchSteps_ = 0;

    GridOverlay grid_;
    LimbPointsLayer limbPoints_;
    PointPicker picker_;

    PictureCanvas* canvas_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QScrollArea* sidePanel_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* pointer_ = nullptr;

    QLabel* timeValue_ = nullptr;
    QLabel* timeSource_ = nullptr;
    QLabel* timeNote_ = nullptr;
    QComboBox* cameraZone_ = nullptr;
    QCheckBox* useGivenTime_ = nullptr;
    TimeEntry* timeEntry_ = nullptr;

    QLabel* b0_ = nullptr;
    QLabel* p_ = nullptr;
    QLabel* l0_ = nullptr;
    QLabel* rotation_ = nullptr;

    QLabel* diskCentre_ = nullptr;
    QLabel* diskRadius_ = nullptr;
    QLabel* diskSource_ = nullptr;
    QLabel* diskResidual_ = nullptr;
    QPushButton* limbPointsButton_ = nullptr;
    QPushButton* clearLimbPoints_ = nullptr;

    QLabel* orientationNote_ = nullptr;
    QDoubleSpinBox* north_ = nullptr;
    QCheckBox* mirrored_ = nullptr;
    QPushButton* drift_ = nullptr;
    QPushButton* northMark_ = nullptr;
    QLabel* axis_ = nullptr;

    QCheckBox* gridShown_ = nullptr;
    QLabel* stretchLabel_ = nullptr;
    QPushButton* wider_ = nullptr;
    QPushButton* narrower_ = nullptr;
};
