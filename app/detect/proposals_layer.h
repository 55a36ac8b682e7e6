#pragma once

// The detector's proposals drawn over the picture: each proposed spot's
// outline in a colour of the proposals' own, the chosen proposal's bolder
// and numbered, and the mouse on them: a click on a proposed spot chooses
// its proposal, the right button rejects it. Presses that a layer above
// takes (a measured spot's mark, a click that places a spot) never reach
// it.

#include "image/picture_canvas.h"
#include "proposal.h"

#include <functional>
#include <optional>
#include <vector>

class ProposalsLayer : public CanvasLayer {
public:
    // What the layer asks of the window, on a press, never while painting.
    struct Actions {
        // Whether the proposals take the mouse at all (no helper takes it,
        // the measurement may be changed).
        std::function<bool()> active;
        std::function<void(int number)> choose;
        std::function<void(int number)> reject;
    };

    ProposalsLayer(const std::vector<detect::Proposal>& proposals, Actions actions);

    // The proposal drawn as chosen, by the number it would take.
    void setChosen(std::optional<int> number) { chosen_ = number; }
    std::optional<int> chosen() const { return chosen_; }

    void paint(QPainter& painter, const PictureCanvas& canvas) override;
    bool press(const image::PicturePoint& p, Qt::MouseButton button) override;

private:
    // The proposal with a spot under a point (inside its outline, or near
    // its centre, for spots drawn small), or nothing.
    std::optional<int> proposalAt(const image::PicturePoint& p) const;

    const std::vector<detect::Proposal>& proposals_;
    Actions actions_;
    std::optional<int> chosen_;
    // Widget pixels per picture pixel at the last paint.
    double zoom_ = 1.0;
};
