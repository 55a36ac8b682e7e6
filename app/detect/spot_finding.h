#pragma once

// "Najít skvrny" of the window "Snímek Slunce": the detector run on the
// picture, and what the window says of its result.

#include "image/picture_file.h"
#include "measurement.h"
#include "proposal.h"
#include "spot_position.h"

#include <QString>

#include <vector>

struct SpotFinding {
    // The proposals for the measurement as it stands (detect::proposalsFor).
    std::vector<detect::Proposal> proposals;
    // For the line under the picture, in Czech: how much was found and the
    // keys that act on it, or why nothing was.
    QString message;
};

// Finds the spots on the picture's brightness with the Sun as the window
// has it. A FITS picture whose header says it is no white light is refused
// (detect::whiteLightRefusal), its keyword named; a detection that gave up
// (detect::Detection::overwhelmed) says so. Runs on the calling thread:
// some 0.2 s for a 24-megapixel photo.
SpotFinding findSpots(const OpenedPicture& picture, const measure::SunInPicture& sun,
                      const measure::Measurement& measurement);

// "3 skupiny", "1 skvrna", with the Czech plural of the count.
QString groupsText(std::size_t n);
QString spotsCountText(std::size_t n);
