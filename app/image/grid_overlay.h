#pragma once

#include "image/picture_canvas.h"
#include "picture_grid.h"
#include "picture_view.h"

#include <optional>
#include <vector>

// The disk's outline and the grid of the picture's instant over the picture:
// the parallels and meridians every 10 degrees, cut at the limb, drawn
// through the picture's perspective view, and N, E, S, W outside the limb.
// Each line is drawn light on a dark edge, so that it shows on a white scan
// and on a photo alike.
class GridOverlay : public CanvasLayer {
public:
    // The disk alone (no instant yet: no grid), or the disk and the grid of
    // a view; nothing draws nothing.
    void setDisk(const std::optional<image::Disk>& disk);
    void setView(const std::optional<image::PictureView>& view);
    void setGridShown(bool shown) { gridShown_ = shown; }
    bool gridShown() const { return gridShown_; }

    void paint(QPainter& painter, const PictureCanvas& canvas) override;

private:
    std::optional<image::Disk> disk_;
    std::optional<image::PictureView> view_;
    // The grid in picture coordinates, computed when the view changes, so
    // that zooming and panning only map its points.
    std::vector<image::GridLine> grid_;
    bool gridShown_ = true;
};
