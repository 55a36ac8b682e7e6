#pragma once

#include "image/brightness_stretch.h"
#include "image/grid_overlay.h"
#include "image/picture_file.h"
#include "image/picture_tools.h"
#include "image/sun_picture.h"

#include <QWidget>

#include <optional>

class DiskSection;
class MessageLabel;
class OrientationSection;
class PictureCanvas;
class QGroupBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SunSection;
class TimeSection;
class ViewSection;
enum class NorthUp;

// The window "Snímek Slunce": a photo, scan or FITS image of the Sun with
// the disk's outline and the grid of the picture's instant laid over it,
// and beside it a panel of sections (time, the Sun, disk, orientation,
// view; see their classes). A command stores a choice and shows everything
// anew at once; the canvas only draws.
//
// The layout is fixed while the window is used: the line of hints under
// the picture keeps its place when it is empty, and every message in the
// panel keeps its lines, so that the picture's scale and position change
// only when the user zooms, pans or resizes the window.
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
    // The line of text under the picture, for what a click did or why it
    // did nothing; an empty text clears it (its place stays).
    void showHint(const QString& text);

    // The user's commands; each shows the result at once and emits
    // choicesEdited.
    void setGivenTime(const std::optional<QDateTime>& utc);
    // A time put into the time entry with "Použít zadaný čas" checked, as the
    // user would type it, and used.
    void enterGivenTime(const QDateTime& utc);
    void setCameraZone(const QTimeZone& zone);
    void setNorth(double degrees);
    void setMirrored(bool mirrored);
    void setGridShown(bool shown);
    // How the grid is drawn, remembered for the next runs; the view turned
    // to show a north up (canvas()->setTurn turns it freely). Only how the
    // picture is shown changes.
    void setGridStyle(const GridStyle& style);
    void turnNorthUp(NorthUp north);
    // Widens (> 0) or narrows (< 0) the automatic brightness stretch by that
    // many steps; for a 16-bit, floating-point or FITS picture.
    void setStretchSteps(int steps);
    // Starts the helpers: two clicks on the same feature before and after
    // a drift, or one on the north mark of a sheet.
    void pickDrift();
    void pickNorthMark();
    void setLimbPointsActive(bool active);
    void clearLimbPoints();
    void setLimbPoints(const std::vector<image::PicturePoint>& points);
    // Esc: ends whatever mode the window or a section is in.
    void endModes();

    // Puts choices in place of the window's, as a measurement brought back
    // (or its opening undone) does, and shows them. Not a choice of the
    // user's: choicesEdited is not emitted.
    void setChoices(const PictureChoices& choices);

signals:
    // The time, disk or orientation changed: what is shown beside the
    // picture was computed anew.
    void factsChanged();
    // The user changed a choice (not setChoices): what is measured on the
    // picture is to be saved with it.
    void choicesEdited();
    // Esc was pressed: every mode ends.
    void modesEnded();

private:
    void buildControls();
    void connectSections();
    // Computes the facts from the picture and the choices, and shows them;
    // `edited` when a choice of the user's changed.
    void refresh(bool edited);
    void useGivenTime(bool used);
    void enterTime(const ephemeris::UtcInstant& utc);
    void limbPointsChanged();
    void showLimbPointsHint();
    void restretch();

    OpenedPicture picture_;
    std::optional<image::PictureDisk> automaticDisk_;
    PictureChoices choices_;
    SunPictureFacts facts_;
    BrightnessStretch automaticStretch_;
    int stretchSteps_ = 0;
    // The instant "Použít zadaný čas" uses: the picture's own until the
    // user enters one (or a measurement brings one back), so that checking
    // the box alone never moves the grid.
    std::optional<ephemeris::UtcInstant> entered_;
    bool timeEntered_ = false;

    GridOverlay grid_;
    LimbPointsLayer limbPoints_;
    PointPicker picker_;

    PictureCanvas* canvas_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QScrollArea* sidePanel_ = nullptr;
    MessageLabel* hint_ = nullptr;
    QLabel* pointer_ = nullptr;
    TimeSection* time_ = nullptr;
    SunSection* sun_ = nullptr;
    DiskSection* disk_ = nullptr;
    OrientationSection* orientation_ = nullptr;
    ViewSection* view_ = nullptr;
};
