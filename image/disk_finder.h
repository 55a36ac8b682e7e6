#pragma once

// Finding the Sun's disk in a picture: a photo of the Sun (through a filter,
// or of its image projected on a screen), or a scanned pencil drawing of it.

#include "ellipse_fit.h"
#include "picture_brightness.h"
#include "picture_view.h"
#include "raster.h"

#include <optional>

namespace image {

// What kind of picture the disk was found in.
enum class DiskKind {
    Photo,   // a bright disk on a dark sky (a photo through a filter, or of a projection screen)
    Drawing, // a circle drawn on white paper (a scanned sketch)
};

struct FoundDisk {
    Disk disk;        // centre and radius of the limb, pixels
    DiskKind kind;
    double rmsPx;     // root mean square distance of the limb points used from the circle, pixels
    int limbPoints;   // how many limb points the circle was fitted to
    // A limb that is an ellipse, and not a circle: `disk` is then its centre
    // and major semi-axis, and rmsPx the points' scatter about the ellipse.
    std::optional<Ellipse> ellipse = {};
};

// Finds the Sun's disk in a picture, choosing by the picture whether it is a
// photo or a drawing; nothing when it finds no disk (a blank picture, noise,
// a picture without a round disk or circle). Blank (NaN) samples are
// background.
//
//   picture  brightness, any units (see Raster); width * height samples,
//            or nothing is found. Samples that are not finite (NaN, the
//            infinities) count as background: in a photo as no light (0,
//            or the darkest sample where the picture goes below 0), in a
//            drawing as paper (the picture's median brightness).
//
// Method: a copy of the picture reduced to at most 512 samples a side shows
// where the limb roughly lies (for a photo the edges of what is brighter
// than the sky, for a drawing its dark lines; the circles through most of
// them, by random sampling). The limb is then measured on the picture
// itself along rays from the rough centre, one for every 3 pixels of the
// limb (up to 720 rays): a photo's limb where its brightness falls halfway
// from the disk's, just inside, to the sky's, just outside; a drawing's at
// the middle of its pencil line. Points that stray from the circle (spots or faculae at the
// limb, dust, the picture's edge cutting the disk, other pencil marks) are
// rejected before the least-squares fit, and the limb is measured again
// along rays from the centre so found. A limb that is not found as a sharp
// edge or thin line is sought again as one 2 and 4 times as wide, each ray
// then averaging a strip as much wider (a photo blurred by seeing or noisy,
// a drawing in a thick line).
//
// What counts as a disk: a circle of radius 8 pixels or more and at least
// 4 samples of the reduced copy (1/128 of the picture's longer side), with
// at least a quarter of its limb inside the picture, on which the limb is found along
// at least 60 % of the rays that lie inside the picture, covering at least
// 90 degrees of it, and whose limb points scatter about it by less than
// 1 pixel + 0.5 % of its radius (root mean square). A photo's limb must be
// an edge: across it the brightness falls by more than four times the noise
// just inside and outside it, and by three times more than the slope of the
// brightness on either side would make it fall. A drawing's line must be
// darker than the paper around it by four times the paper's noise.
//
// Accuracy, on pictures made with a known disk: centre within 0.02 pixel
// and radius within 0.06 pixel for a limb-darkened disk of radius 500 to
// 2000 pixels (limb at 40 % of the centre's brightness) with noise and JPEG
// compression, off-centre, with spots at the limb, or cut by the picture's
// edge; within 0.06 and 0.15 pixel when the limb is only twice a pixel's
// noise. Blur makes the radius come out smaller: by about 0.05 pixel for a
// Gaussian of sigma 1 to 3 pixels, 0.2 pixel for sigma 5 and 0.4 pixel for
// sigma 8; blurred more, the limb is not found. A disk on blank samples
// (blank where a pixel's centre lies off the disk) comes out 0.13 pixel
// small, the light of the limb's outer half pixels being blanked. Within
// 0.4 pixel for a pencil circle of radius about 900 pixels scanned at
// 300 dpi, gappy and wobbling by 1 pixel, with other marks, whole or cut by
// the sheet's edge.
//
// Time: it reads every max(1, factor / 2)-th row of the picture for the
// reduced copy (a quarter of a 16-megapixel picture), then a few hundred
// samples along each ray; see BENCHMARKS.md.
std::optional<FoundDisk> findDisk(const Raster& picture);
// The same of a picture's brightness where it lies in memory: of 8-bit
// pixels it finds what it finds in a raster of their luminance as floats.
std::optional<FoundDisk> findDisk(const PictureBrightness& picture);

} // namespace image
