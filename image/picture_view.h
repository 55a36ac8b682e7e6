#pragma once

// Where the Sun's surface lies in a picture of the Sun, and back: the
// projection that lays the grid of an instant over a photo, a scan or a FITS
// image, and that reads a point of the picture as a position on the Sun.
//
// A picture is a perspective view from the observer, about 215 solar radii
// away: the visible limb is the circle where the lines of sight touch the
// sphere, which lies asin(1/distance), 0.27 degree at the Earth, short of 90
// degrees from the disk's centre, and the picture shows the tangents of the
// angles from the disk's centre (a camera's or a FITS file's TAN projection).
// The picture's disk is that limb, scaled to the disk found in the picture.
//
// Conventions, everywhere in the program and its tools:
//   picture coordinates  pixels, x to the right from the left edge, y down
//                        from the top edge of the picture as shown, the
//                        centre of the top-left pixel at (0, 0)
//   directions           in the picture as shown, degrees counterclockwise
//                        from up (0 up, 90 left, 180 down, 270 right)
//   heliographic         latitude positive north, longitude counted from the
//                        central meridian, positive towards the west limb;
//                        degrees
//
// Accuracy: the mapping and its inverse undo each other to 1e-9 degree and
// 1e-9 pixel for pictures up to 10^5 pixels across; double precision
// throughout.

#include <array>
#include <optional>

namespace image {

struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
};

// The Sun's disk in a picture: the centre of its visible limb and the limb's
// radius, in pixels.
struct Disk {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
};

// A projective map of the plane:
//   x' = (m0 x + m1 y + m2) / w,  y' = (m3 x + m4 y + m5) / w,
//   w = m6 x + m7 y + m8;
// the identity by default.
struct PlaneMap {
    std::array<double, 9> m{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};

    PicturePoint operator()(const PicturePoint& p) const
    {
        const double w = m[6] * p.x + m[7] * p.y + m[8];
        return {(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
    }
};

// The maps between the picture and the picture seen face on, for a picture
// that shows the disk at an angle, its limb an ellipse (see disk_plane.h):
// each the other's inverse.
struct DiskCorrection {
    PlaneMap toFaceOn;
    PlaneMap toPicture;
};

struct Heliographic {
    double latDeg = 0.0;
    double lonDeg = 0.0; // from the central meridian, positive west
};

// The Earth's distance from the Sun, in solar radii, when a picture gives
// none: the mean distance, 1 au.
inline constexpr double meanEarthDistance = 215.03;

// How the Sun stands in one picture.
//
//   disk      where the limb lies (radius > 0)
//   b0Deg     heliographic latitude of the disk's centre as the observer
//             sees it, -90 to 90
//   pDeg      position angle of the north end of the Sun's axis, from
//             celestial north through east
//   northDeg  where celestial north points in the picture as shown
//   mirrored  whether east lies 90 degrees clockwise from north in the
//             picture (a projection on a screen, a star diagonal) rather
//             than counterclockwise (the sky as seen)
//   distance  the observer's distance from the Sun's centre, in solar
//             radii; greater than 1
//   correction  for a picture that shows the disk at an angle: the disk,
//             the directions and the orientation are those of the picture
//             seen face on, and every point is mapped between the two;
//             nothing for a picture that shows the disk as a circle
struct PictureView {
    Disk disk;
    double b0Deg = 0.0;
    double pDeg = 0.0;
    double northDeg = 0.0;
    bool mirrored = false;
    double distance = meanEarthDistance;
    std::optional<DiskCorrection> correction = {};
};

// The view of a picture whose axes are the Sun's own, as a FITS file with
// helioprojective coordinates has them: the Sun's north pole points in the
// direction `axisDeg` and P is already in the coordinates. Celestial north
// is set from P, so that position angles and the compass come out right.
PictureView viewAlongAxis(const Disk& disk, double b0Deg, double pDeg, double axisDeg, bool mirrored,
                          double distance);

// The direction in which the north end of the Sun's axis points from the
// disk's centre; in the picture seen face on for a view with a correction.
double axisDirectionDeg(const PictureView& view);

// The direction in the picture of a direction on the sky given as a position
// angle from celestial north through east (0 north, 90 east, 180 south, 270
// west); in the picture seen face on for a view with a correction.
double skyDirectionDeg(const PictureView& view, double positionAngleDeg);

// The unit vector in picture coordinates of a direction.
PicturePoint unitTowards(double directionDeg);

// A picture point seen face on, and back: the point itself for a view
// without a correction.
PicturePoint faceOnPoint(const PictureView& view, const PicturePoint& point);
PicturePoint picturePoint(const PictureView& view, const PicturePoint& faceOn);

// The direction in the picture as shown, at the disk's centre, of a
// direction of the picture seen face on: the direction itself for a view
// without a correction.
double pictureDirectionDeg(const PictureView& view, double faceOnDirectionDeg);

// The turn of the view that shows a direction of the picture seen face on
// pointing up: how far the picture as shown is turned counterclockwise so
// that "Zobrazit severem nahoru" brings the Sun's north (axisDirectionDeg)
// or celestial north (skyDirectionDeg(view, 0)) to the top.
//
// Given:
//   view               PictureView  the picture's view
//   faceOnDirectionDeg double       a direction of the picture seen face
//                                   on, degrees counterclockwise from up
//
// Returned (function value):
//   the turn, degrees counterclockwise, in (-180, 180]
//
// Notes:
// 1) For a view with a correction the direction is taken in the picture as
//    shown, at the disk's centre (pictureDirectionDeg).
double turnBringingUp(const PictureView& view, double faceOnDirectionDeg);

// Where a point of the Sun's surface lies in the picture; nothing when it
// lies on the far side, beyond the visible limb.
std::optional<PicturePoint> pictureOf(const PictureView& view, const Heliographic& point);

// The point of the Sun's surface that a picture point shows; nothing when
// it lies off the disk (farther from the centre than the radius).
std::optional<Heliographic> heliographicAt(const PictureView& view, const PicturePoint& point);

// A picture point's distance from the disk's centre, in disk radii (r/R).
double radiiFromCentre(const PictureView& view, const PicturePoint& point);

// The position angle of a picture point seen from the disk's centre, from
// celestial north through east, 0 <= angle < 360; 0 at the centre itself.
double positionAngleDeg(const PictureView& view, const PicturePoint& point);

} // namespace image
