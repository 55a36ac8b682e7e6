#pragma once

// A photo of a projection screen taken from one side, through a true
// perspective (pinhole) camera: the Sun's disk on the screen shows as an
// ellipse whose centre is not the disk's, as a phone's photo of a
// projection shows it. For the tests of the ellipse and of the correction
// of such photos.

#include "picture_view.h"
#include "raster.h"
#include "synthetic_sun.h"

#include <cstdint>

namespace synthetic {

// The screen shows `screen`'s scene (synthetic::Photo, without its pixels,
// blur and noise), in units of the screen's picture. The camera stands
// `distance` of those units from the screen's centre, on the line tilted by
// `tiltDeg` from the screen's normal towards the direction `towardsDeg` of
// the screen (from its x axis towards its y axis), and looks at the
// screen's centre, which it shows at the middle of the photo; the photo's
// x axis runs along the screen's x axis as far as the tilt lets it. Each
// pixel is the mean of 4 x 4 samples of the screen's light, times
// 1 + gradient * x / r (a light that grows along the screen's x axis, r
// the disk's radius on the screen), with Gaussian noise of standard
// deviation `noise`.
struct TiltedScreen {
    Photo screen;
    double tiltDeg = 30.0;
    double towardsDeg = 90.0;
    double distance = 0.0;
    double focalPx = 0.0;
    int width = 0;
    int height = 0;
    double gradient = 0.0;
    double noise = 0.0;
    std::uint64_t seed = 1;
};

image::Raster tiltedScreen(const TiltedScreen& made);

// Where the camera shows a point of the screen (in the screen picture's
// units), in the photo's picture coordinates.
image::PicturePoint photoPointOf(const TiltedScreen& made, const image::PicturePoint& onScreen);

} // namespace synthetic
