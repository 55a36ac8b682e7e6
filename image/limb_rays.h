#pragma once

// The limb measured on a picture itself, along rays from a guess of the
// disk's centre across a guess of its limb.

#include "disk_finder.h"
#include "ellipse_fit.h"
#include "picture_brightness.h"
#include "picture_view.h"

#include <optional>
#include <vector>

namespace image {

struct RayCast {
    Disk guess;                 // the rays run from its centre, across its limb
    // Where the limb is an ellipse: the rays run from its centre across it,
    // each read as far on either side of it as `margin` (guess is unused).
    std::optional<Ellipse> shape;
    double margin = 0.0;        // each ray is read from guess.radius - margin to + margin, pixels
    int rays = 0;               // spread evenly around the full circle
    double background = 0.0;    // the brightness a sample that is not finite stands for
    double minLineDepth = 0.0;  // drawings: how much darker than the paper a line must be at least
    int scale = 1;              // how many times wider than the sharpest edge or thinnest line the limb is sought
};

struct LimbPoints {
    std::vector<PicturePoint> points; // one for each ray along which the limb was found
    int raysInPicture = 0;            // how many rays lay wholly inside the picture
};

// The limb along rays across a guessed disk.
//
// Given:
//   picture  PictureBrightness  the picture's brightness
//   kind     DiskKind           a photo's limb (where the brightness falls
//                               from the disk to the sky) or a drawing's
//                               (the middle of a dark line on paper)
//   cast     RayCast            the guessed disk, the rays and their
//                               reading (above)
//
// Returned (function value):
//   a limb point, picture pixels, for each ray that lies wholly inside the
//   picture and along which the limb was found, and how many rays lay
//   inside it; see findDisk for what qualifies
//
// Notes:
//   Each ray reads the picture every half pixel, interpolating bilinearly,
//   as the mean of 2 * scale + 1 parallel lines one pixel apart. A photo's
//   limb is where the brightness falls fastest over 2 * scale pixels; it
//   needs 7 * scale pixels of the ray on either side of it, and takes an
//   edge blurred by a Gaussian of sigma up to about 2 * scale pixels. A
//   drawing's line needs three times its width of the ray in all.
LimbPoints castRays(const PictureBrightness& picture, DiskKind kind, const RayCast& cast);

} // namespace image
