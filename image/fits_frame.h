#pragma once

// Where the Sun lies in a FITS picture whose axes are helioprojective
// (CTYPE1/2 HPLN-TAN and HPLT-TAN, or the older Solar-X and Solar-Y): the
// Sun's own axes, so that the disk, the orientation and the observer come
// from the header and nothing needs to be found or set.

#include "fits_header.h"
#include "picture_view.h"

#include <optional>

namespace image {

// In picture coordinates as shown (see picture_view.h).
//
//   centre     the Sun's centre, helioprojective (0, 0), through the TAN
//              projection from CRVAL, the linear transformation (CDi_j, or
//              CDELTi with PCi_j or CROTA2) and CRPIX
//   radius     the limb's radius in pixels: tan(angular radius) / the pixel's
//              angular size (the square root of the transformation's
//              determinant), the angular radius being RSUN_OBS or
//              asin(RSUN_REF / DSUN_OBS); nothing when the header gives
//              neither
//   axisDeg    where +HPLT (solar north) points from the centre, degrees
//              counterclockwise from up
//   mirrored   whether +HPLN (solar west) lies 90 degrees counterclockwise
//              from north rather than clockwise, as on the sky seen directly
//   b0Deg      the observer's heliographic latitude, HGLT_OBS or CRLT_OBS
//   l0Deg      the Carrington longitude of the disk's centre, CRLN_OBS
//   distance   the observer's distance in solar radii, DSUN_OBS / RSUN_REF
//              (RSUN_REF taken as the nominal solar radius when missing), or
//              1 / sin(angular radius)
struct FitsFrame {
    PicturePoint centre;
    std::optional<double> radius;
    double axisDeg = 0.0;
    bool mirrored = false;
    std::optional<double> b0Deg;
    std::optional<double> l0Deg;
    std::optional<double> distance;
};

// The frame of a header, or nothing when its axes are not helioprojective
// longitude and latitude in that order, their unit is not one of deg,
// arcmin, arcsec (the default: deg for HPLN/HPLT, arcsec for Solar-X/Y),
// the pixel size is missing, or the transformation is singular.
std::optional<FitsFrame> fitsFrame(const FitsHeader& header);

} // namespace image
