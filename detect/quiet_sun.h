#pragma once

// The brightness the quiet Sun would have at each point of a picture's
// disk: the picture's own limb darkening, fitted to its radial profile, and
// what is left across the disk (a photo's uneven light, a filter's gradient,
// a slightly misplaced disk) as a smooth map. A spot is then a place darker
// than this by a given fraction, wherever it lies on the disk.

#include "picture_brightness.h"
#include "picture_view.h"

#include <optional>
#include <vector>

namespace detect {

class QuietSun {
public:
    // Fits the model to the picture's disk.
    //
    //   picture  brightness, any positive units (see image::Raster); samples
    //            that are not finite are left out
    //   disk     the disk in the picture, radius > 0
    //   reach    how far from the disk's centre the model holds, in disk
    //            radii, 0 < reach < 1: the limb's outer part, where the
    //            brightness falls too steeply for the disk's placement and
    //            the picture's blur to be known well enough, is left out
    //
    // Method: samples on a lattice (every pixel of a small disk; about
    // 200,000 of a large one) inside `reach`. The radial profile is the
    // median brightness in rings of equal width in mu (the cosine of the
    // angle from the disk's centre as seen on the Sun), joined by straight
    // lines: medians, so that spots, faculae and pores, which cover a small
    // part of each ring, do not move it. The brightness divided by the
    // profile is then taken in square tiles of about a quarter of the disk's
    // radius (16 pixels at least), each tile's median its value at the
    // tile's centre, interpolated bilinearly between the centres; a tile with
    // too few samples on the disk takes the mean of its neighbours.
    //
    // Returned: nothing when the disk holds fewer than 64 usable samples
    // inside `reach`, or when the profile or a tile's median is not a
    // positive number (a black or negative picture has no quiet Sun).
    static std::optional<QuietSun> fit(const image::PictureBrightness& picture, const image::Disk& disk,
                                       double reach);

    // The rows and columns of the picture that hold the part of the disk
    // within `reach`, inclusive; empty (first > last) when none does.
    int firstRow() const { return y0_; }
    int lastRow() const { return y1_; }
    int firstColumn() const { return x0_; }
    int lastColumn() const { return x1_; }

    // The expected brightness of row y's pixels from column firstColumn() to
    // lastColumn(), into `out` (lastColumn() - firstColumn() + 1 floats);
    // 0 for a pixel beyond `reach`.
    void expectedRow(int y, float* out) const;

    // The expected brightness of one pixel, as expectedRow gives it.
    float expectedAt(int x, int y) const;

    // The relative scatter of the quiet Sun about the model: 1.4826 times
    // the median absolute deviation of brightness / expected - 1 over the
    // samples within 0.9 `reach` (noise, granulation, a JPEG's blocks).
    double scatter() const { return scatter_; }

private:
    QuietSun() = default;

    double background(double x, double y) const;

    image::Disk disk_;
    double reach_ = 0.0;
    int x0_ = 0, x1_ = -1, y0_ = 0, y1_ = -1;
    // The profile by the squared distance from the centre in disk radii,
    // from 0 to reach^2 in equal steps.
    std::vector<float> profile_;
    // The tiles: their size in pixels, how many across and down, the
    // picture position of the first one's corner, and their values.
    int tile_ = 16;
    int tilesAcross_ = 0, tilesDown_ = 0;
    std::vector<float> tiles_;
    // For each column of the modelled part: the tile column to its left of
    // the interpolation and the weight of the one to its right.
    std::vector<int> tileColumn_;
    std::vector<float> tileColumnWeight_;
    double scatter_ = 0.0;
};

} // namespace detect
