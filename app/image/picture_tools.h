#pragma once

#include "image/picture_canvas.h"

#include <functional>
#include <vector>

// Points clicked on the limb, through which the disk is fitted: a click
// adds one, a drag moves one, the right button removes one. The layer takes
// the mouse only while it is active; `changed` is called after every change.
class LimbPointsLayer : public CanvasLayer {
public:
    explicit LimbPointsLayer(std::function<void()> changed);

    void setActive(bool active) { active_ = active; }
    bool active() const { return active_; }
    const std::vector<image::PicturePoint>& points() const { return points_; }
    void clear();
    // Puts points in place of those there, as a measurement brings them
    // back; the caller shows the result, `changed` is not called.
    void setPoints(const std::vector<image::PicturePoint>& points);

    void paint(QPainter& painter, const PictureCanvas& canvas) override;
    bool press(const image::PicturePoint& p, Qt::MouseButton button) override;
    void drag(const image::PicturePoint& p) override;
    void release(const image::PicturePoint& p) override;

    // How near a press must be to a point to take it, in picture pixels;
    // set from the zoom so that it is a few widget pixels.
    void setGrabDistance(double pixels) { grabDistance_ = pixels; }

private:
    int nearest(const image::PicturePoint& p) const;

    std::function<void()> changed_;
    std::vector<image::PicturePoint> points_;
    bool active_ = false;
    int dragged_ = -1;
    double grabDistance_ = 6.0;
};

// Asks the user for a number of clicks on the picture (the same sunspot
// before and after a drift, the north mark on a sheet), marks them and
// hands them over once all are in.
class PointPicker : public CanvasLayer {
public:
    using Done = std::function<void(const std::vector<image::PicturePoint>&)>;

    // Starts asking for `count` clicks, dropping any clicks of an earlier
    // request.
    void start(int count, Done done);
    void cancel();
    bool picking() const { return wanted_ > 0; }

    void paint(QPainter& painter, const PictureCanvas& canvas) override;
    bool press(const image::PicturePoint& p, Qt::MouseButton button) override;

private:
    int wanted_ = 0;
    std::vector<image::PicturePoint> clicked_;
    Done done_;
};
