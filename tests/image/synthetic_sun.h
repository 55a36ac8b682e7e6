#pragma once

// Pictures of the Sun with a known disk, for the disk finder's tests: a
// photo of a limb-darkened disk with spots and noise, and a scanned pencil
// drawing of a circle with other marks on the paper.

#include "picture_view.h"
#include "raster.h"

#include <cstdint>
#include <vector>

namespace synthetic {

// A round patch whose brightness is multiplied by `factor` (below 1 a spot
// or dust, above 1 a facula), fading to nothing over its outer fifth.
struct Patch {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double factor = 1.0;
};

// A photo: the disk's brightness at the centre of the disk, falling towards
// the limb by the limb-darkening law I(mu) = 1 - u1 (1 - mu) - u2 (1 - mu)^2
// (mu the cosine of the angle from the disk's centre seen on the Sun), on a
// sky of even brightness. Each pixel is the mean of the light falling on it
// (the limb's pixels sampled 8 x 8), blurred by a Gaussian of `blur` pixels,
// with Gaussian noise of standard deviation `noise` added.
struct Photo {
    int width = 0;
    int height = 0;
    image::Disk disk;
    double centre = 200.0;
    double sky = 8.0;
    double u1 = 0.6;
    double u2 = 0.0;
    std::vector<Patch> patches;
    double blur = 0.0;
    double noise = 0.0;
    std::uint64_t seed = 1;
};
image::Raster photo(const Photo& made);

// The light of a photo's scene at a point of the picture, before it is
// taken in pixels, blurred and made noisy.
double light(const Photo& made, double x, double y);

// Adds Gaussian noise of standard deviation `sigma` to samples, from a
// generator of the tests' own seeded with `seed`.
void addNoise(std::vector<float>& samples, double sigma, std::uint64_t seed);

// A wobble of a drawn circle's radius: amplitude * sin(order * angle + phase).
struct Wobble {
    int order = 0;
    double amplitude = 0.0; // pixels
    double phase = 0.0;     // radians
};

// A pencil stroke from one point to another.
struct Stroke {
    image::PicturePoint from;
    image::PicturePoint to;
};

// A drawing: a circle drawn as a pencil line of `lineWidth` pixels and of
// brightness `ink` on paper of brightness `paper`, its radius wobbling about
// the circle's, left out over the gaps (angles in degrees, from the picture's
// x axis towards its y axis); strokes and filled spots of the same pencil;
// each pixel the share of it the pencil covers, with Gaussian noise.
struct Drawing {
    int width = 0;
    int height = 0;
    image::Disk circle;
    double paper = 235.0;
    double ink = 120.0;
    double lineWidth = 4.7;
    std::vector<Wobble> wobbles;
    std::vector<std::pair<double, double>> gaps;
    std::vector<Stroke> strokes;
    std::vector<Patch> spots; // filled with ink; factor unused
    double noise = 0.0;
    std::uint64_t seed = 1;
};
image::Raster drawing(const Drawing& made);

// The strokes of a cross through a circle's centre, reaching `reach` radii
// from it.
std::vector<Stroke> cross(const image::Disk& circle, double reach);

// The strokes of a capital N, E, S or W of `size` pixels with its middle at
// a point, as a draughtsman labels the limb.
std::vector<Stroke> letter(char c, image::PicturePoint middle, double size);

} // namespace synthetic
