#pragma once

// Finding sunspots on a white-light picture of the Sun: the proposals the
// observer confirms (detection.h).

#include "detection.h"
#include "picture_brightness.h"
#include "spot_position.h"

namespace detect {

// The levels of contrast (brightness over the quiet Sun's) that make a spot,
// one definition for the detector and its tests.
//   penumbraLevel  the general outline of dark regions: darker by a tenth
//                  than the quiet Sun, halfway to a penumbra's usual 0.8
//                  (each spot's own outline is then drawn at its own level,
//                  see measureSpot)
//   umbraLevel     an umbra's pixels when a region is split into spots:
//                  halfway from a penumbra down to an umbra's usual 0.2 to
//                  0.5 (a region whose darkest pixel is brighter than that
//                  has its cores halfway from its darkest to penumbraLevel)
//   seedLevel      a dark region is a spot only when some pixel reaches this
//                  (or six times the quiet Sun's smoothed scatter below 1,
//                  where that lies deeper): dust shadows and the quiet Sun's
//                  noise reach penumbraLevel in places but not this
inline constexpr float penumbraLevel = 0.9f;
inline constexpr float umbraLevel = 0.65f;
inline constexpr float seedLevel = 0.8f;

// Finds the spots on the disk of a white-light picture and gathers them into
// groups.
//
//   picture  the picture's brightness, proportional to the light or a
//            steady function of it (a photo's luminance, a FITS image's
//            values; see image::Raster)
//   sun      the Sun in the picture: the disk, the view that reads points as
//            positions on the Sun, and L0
//
// Method: the quiet Sun's brightness (QuietSun: the picture's own limb
// darkening and a smooth map of what is left) divides the picture, smoothed
// over 3 x 3 pixels where it is so noisy that six times the quiet Sun's
// scatter reaches the seed level (elsewhere left sharp, for spots of a pixel
// or two); the limb's outer 1.5 % of the radius (2 pixels at least) is left
// out. Dark regions are the connected pixels down to 0.95 of the quiet Sun
// (less deep where the picture is noisy); a region counts when its darkest
// pixel reaches the seed level (hysteresis), so that soft shadows of dust, a
// few per cent deep, faculae (bright) and single noisy pixels or JPEG blocks
// make none, and when it is as wide as the picture's blur makes the smallest
// spot (a dead pixel is sharper). Each region is split into spots, one per
// umbra (splitIntoSpots), and each spot measured (measureSpot) with the blur
// of the picture's limb (limbBlur). Groups and their classes:
// gatheredIntoGroups.
//
// Returned: the proposals; none for a disk of less than 10 pixels' radius,
// one the picture does not hold, or a picture without a quiet Sun to
// measure against (black, negative); none, marked overwhelmed, when more
// than a quarter of the disk is dark or the spots would make more groups
// than a measurement can number (measure::maxGroupNumber).
//
// Accuracy, on pictures made with known spots (activeDay in the tests:
// disks of 650 to 800 pixels' radius, umbrae of 5 to 100 MSH, most larger
// ones with a penumbra, limb darkening, blur of 0.7 to 1.6 pixels, noise,
// JPEG compression, dust shadows, faculae): every spot found, no false
// detection, the groups right, the total area within 5 % and the area of
// spots with a penumbra of 30 MSH or more within 20 % (over 40 such
// pictures, 935 spots: one of 608 such spots fell outside, at 55 %, near
// the limb in a bright facula; one spot of 22 MSH had its penumbra missed).
//
// Time: one pass over the disk's rows, two over a lattice of about 200,000
// samples and a few hundred rays across the limb; memory for the dark
// pixels only (see BENCHMARKS.md).
Detection detectSpots(const image::PictureBrightness& picture, const measure::SunInPicture& sun);

} // namespace detect
