#pragma once

// The log's groups of the last days drawn over the picture where they are
// expected at its instant: a hollow dashed ring for each, with the group's
// number and the day it was last seen, so that the observer tells at a
// glance which of the day's groups are old and which are new. The marks are
// computed when the picture's time, disk or orientation changes
// (earlierGroupMarks); painting only draws them.

#include "group_prediction.h"
#include "image/picture_canvas.h"
#include "picture_view.h"

#include <QString>

#include <span>
#include <vector>

// A mark: where the group lies in the picture, its number, and the UT day
// of its latest sighting as the mark writes it ("5. 3.").
struct EarlierGroupMark {
    image::PicturePoint at;
    int number = 0;
    QString seen;
};

// The marks of the predicted groups that lie on the hemisphere seen from
// the Earth, through the picture's view (its disk, orientation and
// mirroring), in the order given.
std::vector<EarlierGroupMark> earlierGroupMarks(std::span<const tracking::PredictedGroup> groups,
                                                const image::PictureView& view);

class EarlierGroupsLayer : public CanvasLayer {
public:
    void setMarks(std::vector<EarlierGroupMark> marks) { marks_ = std::move(marks); }
    const std::vector<EarlierGroupMark>& marks() const { return marks_; }
    // Whether the marks are drawn ("Skupiny z minulých dní").
    void setShown(bool shown) { shown_ = shown; }
    bool shown() const { return shown_; }

    void paint(QPainter& painter, const PictureCanvas& canvas) override;

private:
    std::vector<EarlierGroupMark> marks_;
    bool shown_ = true;
};
