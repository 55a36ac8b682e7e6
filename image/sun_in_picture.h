#pragma once

// How the Sun stands in a picture at its instant: the view that lays the
// grid over it, and the numbers shown beside it.

#include "fits_frame.h"
#include "picture_view.h"
#include "sun_orientation.h"

#include <optional>

namespace image {

// Where celestial north points in a photo or a scan as shown, degrees
// counterclockwise from up (0: north up), and whether the picture is
// mirrored (a projection on a screen, a star diagonal): the user's to say
// for any picture without helioprojective axes.
struct SkyOrientation {
    double northDeg = 0.0;
    bool mirrored = false;
};

struct SunInPicture {
    PictureView view;
    double l0Deg = 0.0;
    // The Carrington rotation number whose fraction is 1 - l0 / 360.
    double carringtonRotation = 0.0;
};

// The Sun in a picture with its disk at the instant whose orientation seen
// from the Earth is `sun`.
//
// With a FITS frame (helioprojective axes) the picture's axes are the
// Sun's own: the axis points where the header says and P, already in the
// coordinates, is not applied again; B0, L0 and the observer's distance come
// from the header where it gives them (an observer away from the Earth sees
// other values), otherwise from `sun`. The rotation number follows the
// header's L0, as the nearest number with its fraction to that of `sun`.
// Without a frame the picture is turned as `sky` says, and B0, P, L0 and
// the distance are `sun`'s. A picture that shows the disk at an angle has
// its correction (see disk_plane.h), and `disk` is the disk seen face on.
SunInPicture sunInPicture(const Disk& disk, const std::optional<FitsFrame>& frame, const SkyOrientation& sky,
                          const ephemeris::SunOrientation& sun,
                          const std::optional<DiskCorrection>& correction = std::nullopt);

// The observer's distance in solar radii at the Earth's distance `sun.distanceAu`.
double earthDistanceInSolarRadii(const ephemeris::SunOrientation& sun);

} // namespace image
