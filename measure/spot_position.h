#pragma once

// Where a point of a picture lies on the Sun: the position an observer
// reports for a spot, read through the picture's perspective view (see
// picture_view.h for the conventions of picture coordinates and angles).

#include "picture_view.h"

#include <optional>

namespace measure {

// How the Sun stands in one picture at its instant: the view, and the
// Carrington longitude of the disk's centre (L0, degrees, 0 to 360) and the
// Carrington rotation number with its fraction, as the ephemeris or a FITS
// header gives them for the picture's observer.
struct SunInPicture {
    image::PictureView view;
    double l0Deg = 0.0;
    double carringtonRotation = 0.0;
};

// The position of a point on the disk, in degrees:
//   latDeg            heliographic latitude, positive north, -90 to 90
//   cmdDeg            longitude from the central meridian, positive west,
//                     negative east, -180 to 180 (beyond +-90 only near a
//                     pole tilted towards the observer)
//   carringtonDeg     Carrington longitude, L0 + cmdDeg, 0 <= value < 360
//   radii             distance from the disk's centre in disk radii (r/R),
//                     0 to 1
//   positionAngleDeg  direction from the disk's centre, from celestial north
//                     through east, 0 <= value < 360 (0 at the centre)
struct SpotPosition {
    double latDeg = 0.0;
    double cmdDeg = 0.0;
    double carringtonDeg = 0.0;
    double radii = 0.0;
    double positionAngleDeg = 0.0;
};

// The position of a picture point; nothing when it lies off the disk (more
// than one disk radius from the centre, beyond the rounding tolerance of
// image::heliographicAt). Accuracy: that of image::heliographicAt, 1e-9
// degree, and of the L0 given.
std::optional<SpotPosition> spotPosition(const SunInPicture& sun, const image::PicturePoint& point);

// An angle in degrees brought into 0 <= angle < 360.
double normalized360(double degrees);

} // namespace measure
