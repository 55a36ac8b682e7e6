#pragma once

// The measured spots drawn over the picture, and the mouse on them: a drag
// from a spot moves it, the right button on a spot removes it, and a click
// (on a spot or beside it) places a point when the window is measuring.

#include "image/picture_canvas.h"
#include "measurement.h"

#include <functional>
#include <optional>

class SpotsLayer : public CanvasLayer {
public:
    // What the layer asks of the window; each is called on a release or a
    // press, never while painting.
    struct Actions {
        // Whether a press away from the spots places a point (a measuring
        // mode is on and no helper takes the clicks).
        std::function<bool()> placing;
        // Whether the spots take the mouse at all (no helper takes it).
        std::function<bool()> active;
        std::function<void(const image::PicturePoint&)> place;
        std::function<void(int group, std::size_t index, const image::PicturePoint&)> move;
        std::function<void(int group, std::size_t index)> remove;
    };

    SpotsLayer(const measure::Measurement& measurement, Actions actions);

    // The group drawn highlighted, if any.
    void setHighlighted(std::optional<int> group) { highlighted_ = group; }
    std::optional<int> highlighted() const { return highlighted_; }

    void paint(QPainter& painter, const PictureCanvas& canvas) override;
    bool press(const image::PicturePoint& p, Qt::MouseButton button) override;
    void drag(const image::PicturePoint& p) override;
    void release(const image::PicturePoint& p) override;

private:
    struct SpotRef {
        int group = 0;
        std::size_t index = 0;
    };
    // The spot within the grab distance of a point, the nearest one.
    std::optional<SpotRef> spotNear(const image::PicturePoint& p) const;

    const measure::Measurement& measurement_;
    Actions actions_;
    std::optional<int> highlighted_;
    // Where a dragged spot is shown: moved by as much as the mouse since
    // the press, so that a spot grabbed off its centre does not jump.
    image::PicturePoint draggedTo(const image::PicturePoint& from) const;

    std::optional<SpotRef> dragged_;
    image::PicturePoint pressedAt_;
    image::PicturePoint dragTo_;
    // Widget pixels per picture pixel at the last paint, for the grab
    // distance.
    double zoom_ = 1.0;
};
