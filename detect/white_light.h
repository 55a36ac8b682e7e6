#pragma once

// Whether a FITS picture is one the detector can read: spots are dark in
// white light (the visible continuum), but a magnetogram shows them as
// light and dark poles, and an ultraviolet or X-ray picture shows the hot
// corona above them. Such a picture is refused rather than searched.

#include "fits_header.h"

#include <optional>
#include <string>

namespace detect {

enum class NotWhiteLight {
    Magnetogram,
    Dopplergram,
    SynopticChart, // a map of the whole Sun over a rotation, not a picture
    Ultraviolet,
    ExtremeUltraviolet,
    XRays,
};

// What a header says and where: the keyword and its value as written.
struct WhiteLightRefusal {
    NotWhiteLight kind = NotWhiteLight::Magnetogram;
    std::string keyword;
    std::string value;
};

// Why the header's picture is not white light, or nothing when nothing in
// it says so (a header that says nothing, as a photo's, is taken as white
// light).
//
//   CONTENT   a synoptic chart (SYNOPTIC), a magnetogram (MAGNETOGRAM,
//             MAGNETIC), a dopplergram (DOPPLER, VELOCITY) is refused;
//             then CONTINUUM, INTENSITY or WHITE LIGHT accept the picture
//             whatever else the header says; then FIELD (a component of
//             the magnetic field) is refused as a magnetogram
//   WAVELNTH  in WAVEUNIT (ANGSTROM, NM, UM or MICRON, MM, CM, M; any case):
//             below 380 nm is refused, as X-rays below 10 nm, extreme
//             ultraviolet to 121 nm, ultraviolet beyond. Without a unit a
//             value from 380 to 1100 is taken as nanometres (656.3 for
//             H-alpha) and any other as angstroms, as the observatories
//             write them (6173 for HMI, 171 for EIT, 1600 for AIA's
//             ultraviolet); below 380 it is not visible light in either. A
//             wavelength of 0 or less says nothing.
//   TELESCOP  a word of either naming an imager that sees only extreme
//   INSTRUME  ultraviolet (EIT, EUVI, EUI, SWAP, SUVI) or X-rays (XRT,
//             SXT), or ULTRAVIOLET, refuses the picture when no wavelength
//             in visible light is given
std::optional<WhiteLightRefusal> whiteLightRefusal(const image::FitsHeader& header);

} // namespace detect
