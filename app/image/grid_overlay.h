#pragma once

#include "image/grid_style.h"
#include "image/picture_canvas.h"
#include "picture_grid.h"
#include "sun_in_picture.h"

#include <QString>

#include <optional>
#include <vector>

// The disk's outline and the grid of the picture's instant over the picture:
// the parallels and meridians at the style's spacing, cut at the limb,
// drawn through the picture's perspective view in the style's colour,
// opacity and width, the equator and the central meridian stronger; their
// degree labels and N, E, S, W along the limb, kept clear of each other. Everything is computed when the picture's view, the
// style or the canvas' zoom or turn changes; painting only maps the grid's
// points and draws.
class GridOverlay : public CanvasLayer {
public:
    // The disk alone (no instant yet: no grid), or the disk and the grid of
    // the Sun in the picture; nothing draws nothing.
    void setDisk(const std::optional<image::Disk>& disk);
    void setView(const std::optional<image::SunInPicture>& sun);
    void setStyle(const GridStyle& style);
    const GridStyle& style() const { return style_; }
    void setGridShown(bool shown) { gridShown_ = shown; }
    bool gridShown() const { return gridShown_; }

    void paint(QPainter& painter, const PictureCanvas& canvas) override;
    void viewChanged(const PictureCanvas& canvas) override;

private:
    // A degree label set along the limb: its text, and its cell's top-left
    // corner as an offset from the label's point in the window, which a pan
    // leaves as it is.
    struct PlacedLabel {
        image::PicturePoint at;
        QPointF offset;
        QString text;
        bool letter = false; // N, E, S or W
    };

    void computeGrid();
    void placeLabels();

    std::optional<image::Disk> disk_;
    std::optional<image::SunInPicture> sun_;
    GridStyle style_;
    bool gridShown_ = true;
    // In picture coordinates, computed when the view or the style changes,
    // so that zooming, turning and panning only map their points.
    std::vector<image::GridLine> grid_;
    std::vector<image::GridLabel> labels_;
    // The limb of a picture seen at an angle, where it is an ellipse.
    image::Polyline limb_;
    // Set out for the canvas' zoom and turn.
    const PictureCanvas* canvas_ = nullptr;
    std::vector<PlacedLabel> placed_;
};

// A label's text: the degrees with a true minus sign.
QString gridLabelText(int degrees);
