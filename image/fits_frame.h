#pragma once

// Where the Sun lies in a FITS picture whose axes are helioprojective
// (CTYPE1/2 HPLN-TAN and HPLT-TAN, or the older Solar-X and Solar-Y): the
// Sun's own axes, so that the disk, the orientation and the observer come
// from the header and nothing needs to be found or set.

#include "fits_header.h"
#include "picture_view.h"
#include "sun_orientation.h"

#include <array>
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
//   observer   the observer's position, where the header gives it (see
//              FitsObserver): from it B0 and the Carrington longitude of
//              the disk's centre follow with the program's ephemeris (see
//              sunInPicture)
//   b0Deg      the observer's heliographic latitude, HGLT_OBS or CRLT_OBS
//   crltDeg    the observer's Carrington latitude and longitude as the
//   crlnDeg    header states them, CRLT_OBS and CRLN_OBS
//   distance   the observer's distance in solar radii, DSUN_OBS / RSUN_REF
//              (RSUN_REF taken as the nominal solar radius when missing), or
//              1 / sin(angular radius)
//
// The observer's position, in the first of these forms the header gives in
// full (each beyond the Sun's radius from its centre), as SunPy reads an SDO
// file's header:
//
//   eclipticM     HAEX_OBS, HAEY_OBS, HAEZ_OBS: heliocentric mean ecliptic
//                 coordinates of J2000.0, metres (SDO writes HGLN_OBS as
//                 0.0, 0.013 degree from the position these give)
//   stonyhurst    HGLN_OBS, HGLT_OBS and DSUN_OBS
struct FitsObserver {
    std::optional<std::array<double, 3>> eclipticM;
    std::optional<ephemeris::HeliographicPosition> stonyhurst;
};

struct FitsFrame {
    PicturePoint centre;
    std::optional<double> radius;
    double axisDeg = 0.0;
    bool mirrored = false;
    std::optional<FitsObserver> observer;
    std::optional<double> b0Deg;
    std::optional<double> crltDeg;
    std::optional<double> crlnDeg;
    std::optional<double> distance;
};

// The helioprojective frame of a FITS header.
//
// Given:
//   header  FitsHeader  the keywords the FITS helper read
//
// Returned (function value):
//   the frame, in picture coordinates as shown (FitsFrame above); nothing
//   when the axes are not helioprojective longitude and latitude in that
//   order, their unit is not one of deg, arcmin, arcsec (the default: deg
//   for HPLN/HPLT, arcsec for Solar-X/Y), the pixel size is missing, or the
//   transformation is singular
//
// Notes:
//   A header without a usable frame is no error: the disk is then found in
//   the picture and the user orients it.
std::optional<FitsFrame> fitsFrame(const FitsHeader& header);

} // namespace image
