#pragma once

#include "observation/date_grid_paper.h"
#include "paint/paper.h"

#include <QDateTime>
#include <QWidget>

#include <cstdint>
#include <functional>

class Printing;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class ZoomView;

// The window "Síť pro datum": the grid for one instant, as the Sun was turned
// then, with a tool bar of its own (the diameter, the line width, the direct
// view or the projection, the spacing of the lines and Carrington
// longitudes, printing and saving, zooming), and the drawing
// below it in a ZoomView: at first the whole drawing, laid out as on paper
// for the resolution at which it fits the window, and zoomed and panned as
// the viewer likes. A command stores a value and shows it anew.
class DateGridWindow : public QWidget {
    Q_OBJECT

public:
    // The window for an instant (a valid QDateTime, in any zone), its
    // diameter field starting with the given text and its line width at the
    // given item (0 to 9; another index starts at 3). It prints through the
    // given print command and closes with its parent. It opens within the
    // available area of its parent's screen, its frame taken to be as its
    // parent's. Throws CommandError when the diameter text cannot be drawn,
    // and ephemeris::EphemerisError for an instant the ephemeris refuses.
    DateGridWindow(const QDateTime& instant, const QString& diameterText, int lineIndex, Printing& printing,
                   QWidget* parent);

    // The commands. Each throws CommandError when it fails, leaving what
    // the window shows as it was; the window's controls run them through the
    // error box.
    // Reads the diameter field and shows that diameter.
    void diameterEntered();
    // Shows the line width, the view and the lines chosen; the lines are
    // remembered for the next windows and runs, as the window "Snímek
    // Slunce" remembers them (image/grid_style.h).
    void choiceChanged();
    void tiskClick();
    void ulozitClick();

    // The grid with the window's current choices and the diameter field's
    // diameter, laid out for paper of a resolution; throws CommandError when
    // the diameter cannot be read or drawn at that resolution.
    PaperDrawing paperDrawing(std::int32_t resolution) const;

    // What is shown, for the tests to check: the diameter and the
    // resolution the drawing is laid out for, and where the disk's box lies
    // in the window.
    std::int32_t shownDiameter() const { return shownDiameter_; }
    std::int32_t shownResolution() const;
    QRect shownDisk() const;
    // The area below the tool bar, less a margin, that the drawing is
    // fitted to; for the tests as well.
    QRect drawingArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    DateGridSubject subject() const;
    grid::GridLines lines() const;
    std::int32_t fieldDiameter() const;
    PaperLayout shownLayout() const;
    bool run(const std::function<void()>& command);

    QDateTime instant_;
    grid::SunView sun_{};
    std::string instantText_;
    Printing& printing_;
    std::int32_t shownDiameter_ = 0;
    // The diameter text last read by the field's command, so that the field
    // losing the focus after a refused text does not report it again.
    QString readDiameterText_;

    QWidget* toolBar_ = nullptr;
    QFrame* panel_ = nullptr;
    QLabel* diameterLabel_ = nullptr;
    QLineEdit* diameter_ = nullptr;
    QLabel* lineWidthLabel_ = nullptr;
    QComboBox* lineWidth_ = nullptr;
    QGroupBox* view_ = nullptr;
    QButtonGroup* viewItems_ = nullptr;
    QRadioButton* direct_ = nullptr;
    QRadioButton* projection_ = nullptr;
    QLabel* spacingLabel_ = nullptr;
    QComboBox* spacing_ = nullptr;
    QCheckBox* carrington_ = nullptr;
    QPushButton* tisk_ = nullptr;
    QPushButton* ulozit_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QToolButton* zoomIn_ = nullptr;
    QToolButton* fit_ = nullptr;
    ZoomView* drawing_ = nullptr;
};
