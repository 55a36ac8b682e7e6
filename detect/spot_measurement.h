#pragma once

// One spot measured: where its outline lies, whether it has a penumbra, its
// areas on the Sun, its centre and its outline, from the pixels that the
// split of its dark region gave it.

#include "detection.h"
#include "picture_brightness.h"
#include "quiet_sun.h"
#include "spot_split.h"

#include <optional>

namespace detect {

// Measures one spot.
//
//   picture  the picture's brightness
//   quiet    the quiet Sun fitted to it
//   spot     the spot's pixels as a raster of their own: their contrast
//            against the quiet Sun (+infinity for the pixels of the bounds
//            that are not the spot's)
//   darkest  the index in `spot` of its umbra's darkest pixel
//   blur     the width of the Gaussian that blurs the spot's edges, pixels
//            (the picture's blur and the smoothing of its contrast)
//   sun      the Sun in the picture
//
// Method: the quiet Sun around the spot (the median in a ring about it,
// dark pixels left out) rescales its contrast, so that a spot in a bright
// facular region is measured against the region. A penumbra shows as a
// ring between the umbra and the outline at penumbraLevel wider than a
// pore's blurred edge would be: a pore whose darkest pixel reaches d rises
// from a third of the way up (d + (1 - d) / 3) to penumbraLevel over
// z(penumbraLevel) - z(third) blur widths, where Phi(-z(level)) = (1 -
// level) / (1 - d); the ring's width is its area over the length of its
// outline (of an ellipse foreshortened by mu). The outline is then drawn
// halfway from the penumbra's level (or, for a pore, from its darkest) to
// the surroundings, where the blurred edge of a step lies; the umbra's
// halfway from the darkest to the penumbra. The penumbra's level is the
// median along the middle of its ring (pixels as far from the outline as
// from the umbra), where the blur of a narrow ring's two edges, one darker
// and one lighter, mostly cancels; for a spot foreshortened below mu = 0.8
// only where the ring runs within 60 degrees of the limb's direction, at
// its full width. The spot is its pixels within the
// outline connected to the darkest; each counts with its area on the Sun
// (pixelAreaMsh). The centre is the umbra's centroid weighed by darkness.
//
// Returned: the spot with its group unset (0); nothing when its centre lies
// off the disk.
std::optional<DetectedSpot> measureSpot(const image::PictureBrightness& picture, const QuietSun& quiet,
                                        const RegionPatch& spot, std::size_t darkest, double blur,
                                        const measure::SunInPicture& sun);

} // namespace detect
