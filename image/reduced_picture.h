#pragma once

// A small copy of a picture, for finding the Sun's disk roughly before its
// limb is measured on the picture itself.

#include "picture_brightness.h"
#include "picture_view.h"
#include "raster.h"

#include <cstddef>

namespace image {

// Each sample of `raster` is the mean of the finite samples of a block of
// factor x factor pixels of the picture (of the pixels left at its right
// and bottom edges for the last blocks), NaN where the block holds none or
// where their sum overflows a float. Of a block's rows, every
// max(1, factor / 4)-th is read: a quarter of the reading for large
// pictures, and a line three pixels wide still darkens every block it
// crosses.
struct ReducedPicture {
    int factor = 1;
    Raster raster;
    double rowCentre = 0.0; // the mean offset of a block's rows read, from its first row
    std::size_t blanks = 0; // samples of `raster` that are NaN
    float darkest = 0.0f;   // the least and greatest finite sample of `raster`,
    float brightest = 0.0f; // both 0 when there is none

    // The picture coordinates of a point of the reduced copy, given in the
    // reduced copy's coordinates.
    PicturePoint pictureOf(double x, double y) const
    {
        return {x * factor + 0.5 * (factor - 1), y * factor + rowCentre};
    }
};

// A reduced copy of a picture, for the rough search of its disk.
//
// Given:
//   picture  PictureBrightness  the picture's brightness; must not be empty
//   maxSide  int                the most samples of the copy's longer side,
//                               1 or more
//
// Returned (function value):
//   the copy (ReducedPicture above), its factor the smallest that brings the
//   longer side to maxSide or less
ReducedPicture reducePicture(const PictureBrightness& picture, int maxSide);

} // namespace image
