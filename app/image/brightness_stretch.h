#pragma once

#include "picture_brightness.h"

#include <QImage>

// How a 16-bit, floating-point or FITS picture is shown: its brightness from
// `low` to `high` spread linearly over black to white; darker is black,
// brighter white.
struct BrightnessStretch {
    float low = 0.0f;
    float high = 1.0f;
};

// The automatic stretch: from the 0.5th to the 99.5th percentile of the
// pixels that have a brightness, so that a few hot or dead pixels do not
// set the range. A picture of one brightness gets a range around it.
BrightnessStretch automaticStretch(const image::PictureBrightness& picture);

// The stretch widened (steps > 0, a fainter picture with more of its range)
// or narrowed (steps < 0, more contrast) about its middle by a factor of 1.5
// a step.
BrightnessStretch adjustedStretch(const BrightnessStretch& stretch, int steps);

// The picture as shown through the stretch, 8-bit grey (a quarter of the
// memory of a raster of floats), with pixels that have no brightness in grey level
// `blankGrey`.
QImage stretchedImage(const image::PictureBrightness& picture, const BrightnessStretch& stretch, int blankGrey);
