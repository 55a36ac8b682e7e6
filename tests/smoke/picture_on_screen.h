#pragma once

// Where a photo made with known truth lies on a screenshot of the window
// "Snímek Slunce". The photo's dark sky (grey 8) reaches its edges, so the
// box of the sky's pixels inside the canvas is the picture as shown, and its
// width against the photo's gives the scale. The canvas is found by its
// surround (grey 48), as the box of runs of that colour long enough that no
// text's grey pixels count: the side panel's dark text lies outside it.

#include <QImage>
#include <QPointF>
#include <QRect>

#include <optional>

struct PictureOnScreen {
    QRect canvas;
    QRect picture;
    double scale = 0.0; // screenshot pixels per picture pixel

    // The screenshot's place of a point in picture coordinates (the centre
    // of the top-left pixel at 0, 0).
    QPointF at(double x, double y) const
    {
        return {picture.left() + (x + 0.5) * scale, picture.top() + (y + 0.5) * scale};
    }
};

// Nothing when no sky is found inside the canvas or the width is not
// positive.
std::optional<PictureOnScreen> findPicture(const QImage& shot, double photoWidth);
