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

// Where a FITS header's Carrington position of its observer (CRLN_OBS,
// CRLT_OBS) differs by more than carringtonToleranceDeg from the one that
// follows from the observer's position it also gives: the latter, used, the
// header's value of each that differs (degrees), and the keywords of the
// position ("HAEX_OBS, HAEY_OBS, HAEZ_OBS" or "HGLN_OBS, HGLT_OBS,
// DSUN_OBS").
struct CarringtonMismatch {
    double derivedLonDeg = 0.0;
    double derivedLatDeg = 0.0;
    std::optional<double> headerLonDeg;
    std::optional<double> headerLatDeg;
    const char* positionKeywords = "";
};
inline constexpr double carringtonToleranceDeg = 0.01;

struct SunInPicture {
    PictureView view;
    double l0Deg = 0.0;
    // The Carrington rotation number whose fraction is 1 - l0 / 360.
    double carringtonRotation = 0.0;
    std::optional<CarringtonMismatch> mismatch;
};

// The Sun in a picture at its instant.
//
// Given:
//   disk   Disk            the disk's centre and radius, picture pixels
//   frame  FitsFrame       a FITS header's helioprojective frame, or none
//   sky    SkyOrientation  where north points and whether the picture is
//                          mirrored (used without a frame)
//   utc    UtcInstant      the picture's instant in UTC
//   sun    SunOrientation  the orientation seen from the Earth at `utc`
//                          (ephemeris::sunOrientation(utc))
//   correction  DiskCorrection  for a picture that shows the disk at an
//                          angle, its correction (disk_plane.h), `disk`
//                          being then the disk seen face on; none otherwise
//
// Returned (function value):
//   the picture's perspective view, its L0 (degrees) and Carrington
//   rotation number, and where a header's CRLN_OBS or CRLT_OBS differs from
//   its observer's derived position, the mismatch
//
// Notes:
// 1) With a FITS frame the picture's axes are the Sun's own: the axis
//    points where the header says and P, already in the coordinates, is not
//    applied again; B0, L0 and the observer's distance come from the
//    header's observer where it gives them (an observer away from the Earth
//    sees other values), otherwise from `sun`. Where the header gives the
//    observer's position (FitsObserver), B0 is its heliographic latitude and
//    L0 follows from its Stonyhurst longitude and distance with the
//    program's ephemeris (ephemeris::observerCarringtonLongitude), as SunPy
//    derives them, and the header's CRLN_OBS and CRLT_OBS are only compared
//    with them (`mismatch`, beyond carringtonToleranceDeg); otherwise B0 is
//    HGLT_OBS or CRLT_OBS and L0 CRLN_OBS.
// 2) The rotation number follows the picture's L0, as the nearest number
//    with its fraction to that of `sun`.
// 3) Without a frame the picture is turned as `sky` says, and B0, P, L0 and
//    the distance are `sun`'s.
// 4) Throws ephemeris::EphemerisError where the observer's position needs
//    an instant that ERFA refuses (as `sun` did).
SunInPicture sunInPicture(const Disk& disk, const std::optional<FitsFrame>& frame, const SkyOrientation& sky,
                          const ephemeris::UtcInstant& utc, const ephemeris::SunOrientation& sun,
                          const std::optional<DiskCorrection>& correction = std::nullopt);

// The Earth's distance from the Sun in solar radii.
//
// Given:
//   sun  SunOrientation  its distanceAu, au
//
// Returned (function value):
//   the distance in units of the IAU's nominal solar radius (about 215)
double earthDistanceInSolarRadii(const ephemeris::SunOrientation& sun);

} // namespace image
