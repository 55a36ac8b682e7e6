#pragma once

// Pictures of the Sun with known sunspots, for the detector's tests, its
// benchmark and its fuzzing: spots drawn as round patches on the sphere (an
// umbra and perhaps a penumbra about one centre), seen in the picture's
// exact perspective, on a limb-darkened disk, with faculae, shadows of dust
// on the sensor, seeing's blur and noise.

#include "picture_view.h"
#include "raster.h"

#include <cstdint>
#include <vector>

namespace spotted {

// A spot: an umbra, and around it a penumbra or none (a pore), each a cap
// of the sphere of the given area about the spot's centre. Contrasts are
// the spot's brightness over the quiet Sun's around it.
struct Spot {
    image::Heliographic centre;
    double umbraMsh = 10.0;
    double penumbraMsh = 0.0; // the whole spot's area, umbra included; 0 for a pore
    double umbraContrast = 0.3;
    double penumbraContrast = 0.8;
    int group = 0; // the group it belongs to, for the tests' truth

    bool hasPenumbra() const { return penumbraMsh > umbraMsh; }
    double areaMsh() const { return hasPenumbra() ? penumbraMsh : umbraMsh; }
    // The cap's angular radius of the whole spot, degrees.
    double radiusDeg() const;
};

// A facula: a patch of the sphere brighter by `brightening` at its centre,
// fading as a Gaussian of `radiusDeg`, times (1 - mu) as faculae are seen
// near the limb and hardly at the centre (0.1 to 0.2: 5 to 10 % at mu = 0.5
// in white light).
struct Facula {
    image::Heliographic centre;
    double radiusDeg = 3.0;
    double brightening = 0.3;
};

// The shadow of a speck of dust on the sensor, out of focus: a ring in the
// picture, from `inner` to `outer` pixels from its centre, darker by
// `depth`, its edges soft over 2 pixels.
struct DustShadow {
    image::PicturePoint centre;
    double inner = 10.0;
    double outer = 25.0;
    double depth = 0.04;
};

struct Picture {
    int width = 0;
    int height = 0;
    // Where the Sun lies in the picture and how it is turned.
    image::PictureView view;
    // The disk's brightness at its centre and the sky's, and the limb
    // darkening 1 - u1 (1 - mu) - u2 (1 - mu)^2.
    double centre = 200.0;
    double sky = 8.0;
    double u1 = 0.6;
    double u2 = 0.0;
    std::vector<Spot> spots;
    std::vector<Facula> faculae;
    std::vector<DustShadow> dust;
    // Seeing's blur (a Gaussian's sigma, pixels) and Gaussian noise
    // (standard deviation in the picture's units).
    double blur = 0.0;
    double noise = 0.0;
    std::uint64_t seed = 1;
};

// The picture's brightness, in floats. Each pixel of a spot and of the limb
// is the mean of 4 x 4 points across it.
image::Raster render(const Picture& picture);

// The brightness rounded to 8 bits (0 to 255), as a photo stores it.
image::Raster rounded(const image::Raster& raster);

// A picture of an active day, made from a seed: a disk of radius 650 to 800
// pixels in a picture of 1700 x 1700, turned and perhaps mirrored, B0 up to
// 7 degrees; 3 to 7 groups of 1 to 8 spots each, at latitudes 3 to 35
// degrees and up to 65 degrees from the central meridian, their spots in
// chains along the equator with gaps of 0.4 to 2.5 degrees between their
// edges, the groups at least 10 degrees apart; umbrae of 5 to 100 MSH (the
// larger more likely the group's leader and follower), contrast 0.15 to
// 0.5, a penumbra of 4 to 6 times the umbra's area (contrast 0.75 to 0.85)
// on 85 % of the umbrae of 20 MSH or more and 25 % of the smaller; faculae
// beside half the groups; 0 to 4 dust shadows of 2 to 5 % depth; blur of
// 0.7 to 1.6 pixels (seeing of 2 to 5 arcseconds at the 1.3 to 1.5
// arcseconds of such a pixel) and noise of 1 to 4 of the centre's 200.
Picture activeDay(std::uint64_t seed);

} // namespace spotted
