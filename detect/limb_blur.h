#pragma once

// How blurred a picture is: the width of its limb. The Sun's limb is a sharp
// edge (its true width is far below a pixel of any photo of the whole
// disk), so its width in the picture is that of the blur that seeing, the
// optics and the camera give every feature of the picture, the spots'
// edges included.

#include "picture_brightness.h"
#include "picture_view.h"

#include <optional>

namespace detect {

// The standard deviation, in pixels, of a Gaussian blur that makes the
// limb's profile.
//
//   picture  brightness (see image::Raster); samples that are not finite
//            are left out
//   disk     the disk in the picture, placed to a fraction of a pixel (as
//            the disk finder or a FITS header gives it)
//
// Method: the brightness along rays across the limb, one for every 3 pixels
// of it (16 to 720), each sampled every quarter pixel from `window` pixels
// inside to `window` outside (window 5 % of the radius, 12 to 40 pixels, or
// 4 where too few rays of that fit in the picture, as when the disk nearly
// fills it), the median of the rays at each distance; then the model that fits it
// best in least squares: a sky level, and inside the limb the limb
// darkening near the limb, a + b sqrt(depth), cut at the limb and blurred
// by a Gaussian, the limb's place and the Gaussian's width searched over a
// grid (the limb within 2 pixels of the disk's, the width from 0.2 pixel to
// a third of the window), the levels solved for each. The spread that
// reading the rays between pixels adds (a variance of 1/6 pixel squared)
// is taken off; a pixel's own width (1/12) is part of the picture's blur,
// as spots' edges have it too.
//
// Returned: nothing when fewer than 16 rays lie whole in the picture and on
// finite samples (an observatory's picture blanked just beyond the limb
// has none), the profile has no edge (the disk is not brighter than
// the sky), or the best width is the largest searched (a bound, not a
// width).
// Accuracy: within 0.2 pixel of sqrt(blur^2 + 1/12) for Gaussian blurs of
// 0.5 to 3 pixels on limb-darkened disks of 100 to 700 pixels' radius with
// noise (see the tests).
std::optional<double> limbBlur(const image::PictureBrightness& picture, const image::Disk& disk);

} // namespace detect
