#pragma once

// A picture of the Sun's disk seen at an angle, turned into the picture of
// the same disk seen face on: a photo of a projection screen taken from one
// side, a scan of a sheet that lay tilted. The limb shows as an ellipse; the
// correction maps the picture so that it becomes a circle, and the grid, the
// clicks and the positions are read in the picture seen face on.
//
// A camera far from the screen (many times the disk's size) sees it nearly as
// an affine map would: the ellipse is the circle stretched along one
// direction, and its centre is the disk's. Nearer, the perspective moves the
// disk's centre off the ellipse's centre, towards the far side of the screen,
// by about sin(tilt) / (2 * distance in disk diameters) of the ellipse's
// minor semi-axis: 2.5 % at 30 degrees from ten diameters, where taking the
// ellipse's centre for the disk's puts positions more than a degree off. Both kinds are corrected by one projective map, set
// by the limb's ellipse and the point of the picture that shows the disk's
// centre; for an affine picture that point is the ellipse's centre.
//
// Face-on coordinates are picture coordinates (pixels, x right, y down) in
// which the limb is the circle about the ellipse's centre with the major
// semi-axis as its radius; in an affine picture nothing moves along the major
// axis through the ellipse's centre. The turn of the picture seen face on is not known
// from the limb; it is the orientation's (the north mark, the drift).

#include "ellipse_fit.h"
#include "picture_view.h"

namespace image {

// The limb seen as an ellipse, and the point of the picture that shows the
// centre of the Sun's disk: the ellipse's centre, or off it in a picture
// taken in perspective (see perspective_centre.h). The centre must lie
// inside the ellipse.
struct LimbEllipse {
    Ellipse ellipse;
    PicturePoint sunCentre;
};

// The maps between picture and face-on coordinates for a limb.
DiskCorrection diskCorrection(const LimbEllipse& limb);

// The disk seen face on: the ellipse's centre and its major semi-axis.
Disk faceOnDisk(const LimbEllipse& limb);

} // namespace image
