#pragma once

// How the date grid places points of the Sun's surface on the canvas: the
// orthographic view of the Sun from the Earth, turned so that celestial north
// is up, and the visible spans of its parallels and meridians. Shared with
// the date grid's drawing and its tests, not part of the grid's interface.
//
// Angles along a line are in degrees; latitude is heliographic, longitude is
// counted from the central meridian, positive towards the west limb.

#include <optional>

namespace grid {

// The sine and cosine of one angle.
struct Angle {
    long double sin;
    long double cos;
};

// The sine and cosine of a whole number of degrees, -180 to 180. Multiples of
// 90 give exact zeros and ones, so that a line at 90 degrees from the central
// meridian lies exactly where its geometry puts it.
const Angle& wholeDegree(int degrees);

// A point or a direction on the canvas in device pixels, before rounding.
struct CanvasPoint {
    long double x;
    long double y;
};

// A point or a direction in the plane of the sky, in units of the solar
// radius: x towards solar west, y towards the projected north end of the
// Sun's axis.
struct SkyPoint {
    long double x;
    long double y;
};

// One end of the visible part of a line: where it is, in degrees along the
// line, and the sine and cosine of that angle.
struct LineEnd {
    long double degrees;
    Angle angle;
};

// The visible part of a line, from `first` to `last` in increasing degrees.
// A closed line (a parallel seen all round) ends where it began.
struct Span {
    LineEnd first;
    LineEnd last;
    bool closed;
};

class SunProjection {
public:
    // b0Deg is the heliographic latitude of the disk centre (-90 to 90); the
    // north end of the axis stands pDeg from celestial north towards east.
    // East is on the left of a direct view and on the right of a mirrored one.
    SunProjection(double b0Deg, double pDeg, bool mirror, long double radius, CanvasPoint centre);

    // The point at latitude lat and longitude lon in the sky plane, and its
    // depth towards the observer: it is on the visible hemisphere when the
    // depth is not negative.
    SkyPoint sky(const Angle& lat, const Angle& lon) const;
    long double depth(const Angle& lat, const Angle& lon) const;

    // Where a point of the sky plane falls on the canvas.
    CanvasPoint place(const SkyPoint& p) const;
    // The unit vector on the canvas along a direction of the sky plane.
    CanvasPoint direction(const SkyPoint& d) const;

    // The directions in the sky plane of a parallel (increasing longitude)
    // and of a meridian (increasing latitude) through a point.
    SkyPoint parallelTangent(const Angle& lat, const Angle& lon) const;
    SkyPoint meridianTangent(const Angle& lat, const Angle& lon) const;

    // The visible part of the parallel at lat, in degrees of longitude from
    // -180 to 180; none when the whole parallel is on the far side.
    std::optional<Span> parallelSpan(const Angle& lat) const;
    // The visible part of the meridian at lon (within 90 degrees of the
    // central meridian), in degrees of latitude from -90 to 90.
    Span meridianSpan(const Angle& lon) const;

    CanvasPoint centre() const { return centre_; }
    long double radius() const { return radius_; }

private:
    long double sinB_;
    long double cosB_;
    // The turn by P and the mirror, from the sky plane to canvas offsets per
    // solar radius (canvas y grows downwards).
    long double xx_;
    long double xy_;
    long double yx_;
    long double yy_;
    long double radius_;
    CanvasPoint centre_;
};

} // namespace grid
