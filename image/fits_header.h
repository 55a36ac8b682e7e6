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
    // radius (m) and distance (m), the observer's heliocentric mean
    // ecliptic position of J2000.0 (m), heliographic (Stonyhurst) longitude
    // and latitude, and Carrington latitude and longitude (degrees).
    std::optional<double> rsunObs;
    std::optional<double> rsunRef;
    std::optional<double> dsunObs;
    std::optional<double> haexObs, haeyObs, haezObs;
    std::optional<double> hglnObs;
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

// Every keyword of FitsHeader but the axes' lengths, by its name in the
// header: a text (a string value, trailing blanks dropped, bytes outside
// printable ASCII written as printableText writes them) or a finite number.
// The FITS reader reads these and the helper process sends these, in this
// order.
struct FitsKeyword {
    const char* name;
    std::optional<std::string> FitsHeader::*text;
    std::optional<double> FitsHeader::*number;
};

inline constexpr FitsKeyword fitsKeywords[] = {
    {"DATE-OBS", &FitsHeader::dateObs, nullptr},
    {"TIME-OBS", &FitsHeader::timeObs, nullptr},
    {"TIMESYS", &FitsHeader::timesys, nullptr},
    {"CTYPE1", &FitsHeader::ctype1, nullptr},
    {"CTYPE2", &FitsHeader::ctype2, nullptr},
    {"CUNIT1", &FitsHeader::cunit1, nullptr},
    {"CUNIT2", &FitsHeader::cunit2, nullptr},
    {"CRPIX1", nullptr, &FitsHeader::crpix1},
    {"CRPIX2", nullptr, &FitsHeader::crpix2},
    {"CRVAL1", nullptr, &FitsHeader::crval1},
    {"CRVAL2", nullptr, &FitsHeader::crval2},
    {"CDELT1", nullptr, &FitsHeader::cdelt1},
    {"CDELT2", nullptr, &FitsHeader::cdelt2},
    {"CROTA2", nullptr, &FitsHeader::crota2},
    {"PC1_1", nullptr, &FitsHeader::pc1_1},
    {"PC1_2", nullptr, &FitsHeader::pc1_2},
    {"PC2_1", nullptr, &FitsHeader::pc2_1},
    {"PC2_2", nullptr, &FitsHeader::pc2_2},
    {"CD1_1", nullptr, &FitsHeader::cd1_1},
    {"CD1_2", nullptr, &FitsHeader::cd1_2},
    {"CD2_1", nullptr, &FitsHeader::cd2_1},
    {"CD2_2", nullptr, &FitsHeader::cd2_2},
    {"RSUN_OBS", nullptr, &FitsHeader::rsunObs},
    {"RSUN_REF", nullptr, &FitsHeader::rsunRef},
    {"DSUN_OBS", nullptr, &FitsHeader::dsunObs},
    {"HAEX_OBS", nullptr, &FitsHeader::haexObs},
    {"HAEY_OBS", nullptr, &FitsHeader::haeyObs},
    {"HAEZ_OBS", nullptr, &FitsHeader::haezObs},
    {"HGLN_OBS", nullptr, &FitsHeader::hglnObs},
    {"HGLT_OBS", nullptr, &FitsHeader::hgltObs},
    {"CRLT_OBS", nullptr, &FitsHeader::crltObs},
    {"CRLN_OBS", nullptr, &FitsHeader::crlnObs},
    {"WAVELNTH", nullptr, &FitsHeader::wavelnth},
    {"WAVEUNIT", &FitsHeader::waveunit, nullptr},
    {"CONTENT", &FitsHeader::content, nullptr},
    {"TELESCOP", &FitsHeader::telescop, nullptr},
    {"INSTRUME", &FitsHeader::instrume, nullptr},
};

} // namespace image
