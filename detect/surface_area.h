#pragma once

// How much of the Sun's surface a pixel of a picture shows, in millionths of
// the solar hemisphere (MSH), the unit in which sunspot areas are reported.

#include "picture_view.h"

namespace detect {

// The area of the Sun's surface that the picture pixel centred on `point`
// shows, in MSH: the pixel's solid angle seen from the observer carried onto
// the sphere at the point of the surface it shows, in the picture's exact
// perspective (picture_view.h). Away from the limb this is the pixel's share
// of the disk divided by mu, the cosine of the angle between the surface's
// normal there and the line of sight:
//
//     1e6 / (2 pi R^2 mu)     for a disk of R pixels seen from far away;
//
// from a finite distance the lines of sight fan out, which the exact form
// below keeps (it changes the area by about 1/distance, half a per cent at
// the Earth).
//
//   view   the picture's view; disk radius > 0, distance > 1
//   point  picture coordinates of the pixel's centre
//
// Returned: the area in MSH, > 0; 0 for a point off the disk, and also for
// one at the limb itself, where mu is 0 and the area has no bound (callers
// leave the limb's outer pixels out). Accuracy: summed over the pixels of a
// round patch drawn on the sphere, the patch's area to the pixels' share of
// its outline; the formula itself to rounding (about 1e-12 relative).
double pixelAreaMsh(const image::PictureView& view, const image::PicturePoint& point);

// mu at a picture point: the cosine of the angle between the surface's
// normal at the point the picture shows there and the line of sight to the
// observer; 0 off the disk and at the limb, 1 at the disk's centre.
double cosineToObserver(const image::PictureView& view, const image::PicturePoint& point);

// The angular radius, in degrees of heliographic arc, of a round patch of
// `areaMsh` millionths of the hemisphere (a cap of the sphere): the area
// is 1e6 (1 - cos radius). 0 for an area <= 0, 180 for 2e6 or more.
double capRadiusDeg(double areaMsh);

} // namespace detect
