#pragma once

// The keywords of a FITS image's header that say when a picture of the Sun
// was taken and where the Sun lies in it. A keyword that is missing, or
// whose value is not of the expected type, is empty.

#include <optional>
#include <string>

namespace image {

struct FitsHeader {
    // The image's size, pixels along each axis.
    long naxis1 = 0;
    long naxis2 = 0;

    // The time of the observation: DATE-OBS (ISO 8601, or a date alone with
    // the time in TIME-OBS) in the time scale TIMESYS (UTC when missing).
    std::optional<std::string> dateObs;
    std::optional<std::string> timeObs;
    std::optional<std::string> timesys;

    // The world coordinates: axis types and units, reference pixel (1-based),
    // reference value, increment per pixel, and the rotation as CROTA2
    // (degrees), a PCi_j matrix or a CDi_j matrix.
    std::optional<std::string> ctype1, ctype2;
    std::optional<std::string> cunit1, cunit2;
    std::optional<double> crpix1, crpix2;
    std::optional<double> crval1, crval2;
    std::optional<double> cdelt1, cdelt2;
    std::optional<double> crota2;
    std::optional<double> pc1_1, pc1_2, pc2_1, pc2_2;
    std::optional<double> cd1_1, cd1_2, cd2_1, cd2_2;

    // The Sun and the observer: the Sun's angular radius (arcsec), its
    // radius (m) and distance (m), the observer's heliographic (Stonyhurst)
    // latitude, and Carrington latitude and longitude (degrees).
    std::optional<double> rsunObs;
    std::optional<double> rsunRef;
    std::optional<double> dsunObs;
    std::optional<double> hgltObs;
    std::optional<double> crltObs;
    std::optional<double> crlnObs;

    // What the picture shows, as observatories say it: the wavelength
    // (WAVELNTH, a number) in the unit WAVEUNIT, the kind of data (CONTENT,
    // such as "CONTINUUM INTENSITY" or "MAGNETOGRAM"), the telescope and
    // the instrument (TELESCOP, INSTRUME).
    std::optional<double> wavelnth;
    std::optional<std::string> waveunit;
    std::optional<std::string> content;
    std::optional<std::string> telescop;
    std::optional<std::string> instrume;
};

} // namespace image
