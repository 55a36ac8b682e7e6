#pragma once

// Where the centre of the Sun's disk lies in a photo that shows its limb as
// an ellipse: in a photo taken in perspective (a projection screen
// photographed from one side) not at the ellipse's centre, and the limb
// alone does not tell where (see disk_plane.h). The disk's brightness does:
// the limb darkening of the Sun, which a projection shows too, is the same
// all round the true centre.

#include "disk_plane.h"
#include "picture_brightness.h"

#include <optional>

namespace image {

// The point of a photo that shows the centre of the Sun's disk whose limb
// is `limb`, found as the point about which the limb darkening is
// symmetric.
//
//   picture  the photo's brightness (see PictureBrightness); samples that
//            are not finite are left out
//   limb     the limb's ellipse, found or fitted to clicked points
//
// Method: the disk is read seen face on (disk_plane.h) for a trial centre,
// in 96 rings from 0.05 to 0.97 of its radius (inside the limb, whose blur
// would count), a sample for every pixel of a ring up to 2048. A wrong
// centre makes each ring brighter on one side: the projective map moves the
// ring's points by (1 - r^2) times the error towards the limb on one side
// and away from it on the other, where the brightness P(r) changes by
// P'(r) per radius. The rings' means are fitted by the limb-darkening law
// P = c0 + c1 mu + c2 mu^2 (mu = sqrt(1 - r^2)), and each ring's dipole
// (its brightness's coefficients of cos and sin of the angle about the
// centre) by -(1 - r^2) P'(r) times the error plus r P(r) times a linear
// gradient of the light across the disk (a projector's or a screen's
// uneven light, which would otherwise pass for a shifted centre: 1 % of
// light per radius looks like a centre 2 % of the radius off). The error
// moves the trial centre, from the ellipse's centre, until a step is
// smaller than its own uncertainty (at most 8 steps). Samples farther from
// their ring's median than five times its scatter (sunspots, faculae,
// dust) are left out.
//
// Returns the centre, in picture coordinates. On photos made with a known
// perspective (a screen tilted by 30 degrees, ten disk diameters away, the
// disk 430 pixels across on the photo) it came within 0.06 pixel of the
// true centre on a sharp photo, and within 0.5 pixel (0.0011 of the
// radius) with noise of 1.5 % of the disk's brightness and 10 % more light
// on one side, or with noise and JPEG compression; the ellipse's centre
// lay 9.3 pixels off.
//
// Nothing where the brightness cannot tell the centre: a disk without limb
// darkening (a drawing, a picture saturated at the disk; the ring at 0.9
// not 10 % darker than the centre), one whose rings lie partly off the
// picture, a centre less certain than 0.002 of the radius (one standard
// deviation, from the scatter of the rings' dipoles about their fit), or
// one farther than 0.3 of the radius from the ellipse's centre; the
// ellipse's centre (an affine correction) is then the one to use.
std::optional<PicturePoint> perspectiveCentre(const PictureBrightness& picture, const Ellipse& limb);

} // namespace image
