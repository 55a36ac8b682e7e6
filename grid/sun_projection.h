#pragma once

// How the date grid places points of the Sun's surface on the canvas: the
// orthographic view of the Sun from the Earth, turned so that celestial north
// is up, and the visible spans of its parallels and meridians. Shared with
// the date grid's drawing and its tests, not part of the grid's interface.
//
// Angles along a line are in degrees; latitude is heliographic, longitude is
// counted from the central meridian, positive towards the west limb.

#include <math.h>
#include <optional>
#include <span>
#include <vector>

namespace grid {

// The sine and cosine of one angle. Like every value the drawing keeps, they
// are stored as doubles; the arithmetic on them is carried in extended
// precision.
struct Angle {
    double sin;
    double cos;
};

// The sine and cosine of a whole number of degrees, -180 to 180. Multiples of
// 90 give exact zeros and ones, so that a line at 90 degrees from the central
// meridian lies exactly where its geometry puts it.
const Angle& wholeDegree(int degrees);
// The same for the degrees from first to last, in order.
std::span<const Angle> wholeDegrees(int first, int last);

// The sine and cosine of an angle in degrees, -180 to 180: a whole degree's
// from the table of wholeDegree, any other computed in extended precision.
Angle angleOf(long double degrees);

// The angles k + shift degrees for whole k from -180 to 180, where a line
// carries its vertices and ticks: the whole degrees themselves for a shift
// of 0; along a parallel of a grid of Carrington longitudes the whole
// degrees of Carrington longitude, shifted by floor(L0) - L0 (-1 < shift
// <= 0) from the central meridian's.
class ShiftedDegrees {
public:
    explicit ShiftedDegrees(long double shift);

    long double shift() const { return shift_; }
    const Angle& at(int k) const;
    // The angles of k from first to last, in order.
    std::span<const Angle> range(int first, int last) const;

private:
    long double shift_;
    std::vector<Angle> shifted_; // for k from -180 to 180; empty for no shift
};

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

// The turn by P and the mirror, from the sky plane to the canvas for a disk
// of unit radius (canvas y grows downwards).
struct Turn {
    long double xx;
    long double xy;
    long double yx;
    long double yy;

    CanvasPoint operator()(const SkyPoint& p) const { return {xx * p.x + xy * p.y, yx * p.x + yy * p.y}; }
};

// The image of a parallel or a meridian: an arc of the ellipse
//   p(t) = centre + radius turn(a sin t + b cos t)
// on the canvas, t being the angle along the line (longitude on a parallel,
// latitude on a meridian) and a, b two vectors of the sky plane.
class Arc {
public:
    Arc(CanvasPoint centre, SkyPoint a, SkyPoint b, const Turn& turn, long double radius)
        : centre_(stored(centre))
        , a_(stored(a))
        , b_(stored(b))
        , turn_(turn)
        , ua_(stored(turn(a)))
        , ub_(stored(turn(b)))
        , u_(stored(turn(SkyPoint{radius * a.x, radius * a.y})))
        , v_(stored(turn(SkyPoint{radius * b.x, radius * b.y})))
    {
    }

    // The point at angle t along the line.
    CanvasPoint at(const Angle& t) const
    {
        const long double s = t.sin;
        const long double c = t.cos;
        return {centre_.x + u_.x * s + v_.x * c, centre_.y + u_.y * s + v_.y * c};
    }

    // The unit vector along the image in the direction of increasing t.
    // Where the line runs along the line of sight its image stops and turns
    // back, and the derivative a cos t - b sin t vanishes; the direction
    // there is that of the second derivative, which never vanishes with it.
    // The derivative is taken in the sky plane, where it comes out exactly
    // zero at those points.
    CanvasPoint direction(const Angle& t) const
    {
        const long double s = t.sin;
        const long double c = t.cos;
        SkyPoint d{a_.x * c - b_.x * s, a_.y * c - b_.y * s};
        if (d.x == 0 && d.y == 0)
            d = {-a_.x * s - b_.x * c, -a_.y * s - b_.y * c};
        return unit(turn_(d));
    }

    // The same for a point strictly inside the visible part of the line. A
    // line runs along the line of sight only where it meets the limb, so
    // the derivative does not vanish here and is taken on the canvas at once.
    CanvasPoint directionInside(const Angle& t) const
    {
        const long double s = t.sin;
        const long double c = t.cos;
        return unit({ua_.x * c - ub_.x * s, ua_.y * c - ub_.y * s});
    }

private:
    struct Stored {
        double x;
        double y;
    };

    template <class P>
    static Stored stored(const P& p)
    {
        return {static_cast<double>(p.x), static_cast<double>(p.y)};
    }

    static CanvasPoint unit(CanvasPoint d)
    {
        const long double inverse = 1 / sqrtl(d.x * d.x + d.y * d.y);
        return {d.x * inverse, d.y * inverse};
    }

    Stored centre_;
    Stored a_;
    Stored b_;
    Turn turn_;
    Stored ua_; // turn(a) and turn(b)
    Stored ub_;
    Stored u_;  // the same for the radius, for the points
    Stored v_;
};

class SunProjection {
public:
    // b0Deg is the heliographic latitude of the disk centre (-90 to 90); the
    // north end of the axis stands pDeg from celestial north towards east.
    // East is on the left of a direct view and on the right of a mirrored one.
    SunProjection(double b0Deg, double pDeg, bool mirror, long double radius, CanvasPoint centre);

    // The images of the parallel at lat and of the meridian at lon.
    Arc parallel(const Angle& lat) const;
    Arc meridian(const Angle& lon) const;

    // The depth of a point towards the observer: it is on the visible
    // hemisphere when the depth is not negative.
    long double depth(const Angle& lat, const Angle& lon) const;

    // The unit vector on the canvas along a direction of the sky plane.
    CanvasPoint direction(const SkyPoint& d) const;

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
    Turn turn_;
    long double radius_;
    CanvasPoint centre_;
};

} // namespace grid
