#pragma once

// The drawing's internal pixel mapping: how kresli turns a point (X, Y) of the
// grid, relative to the disk centre, into a pixel. Shared with its tests, not
// part of the grid's interface.

#include "drawing_state.h"
#include "pixel.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <math.h>
#include <numbers>

namespace grid {

inline constexpr long double pi = std::numbers::pi_v<long double>;
inline constexpr long double nudge = 8.726646259971648e-7L; // 0.00005 degree, turned off every point

enum class Rounding {
    nearest,    // Round: to the nearest integer, ties to even
    towardZero, // Trunc
};

template <Rounding R>
long long roundPixel(long double v)
{
    if constexpr (R == Rounding::nearest)
        return Round(v);
    else
        return Trunc(v);
}

// cos and sin of the nudge, for the shortcut below.
struct NudgeTurn {
    double cos = static_cast<double>(cosl(nudge));
    double sin = static_cast<double>(sinl(nudge));
};

inline const NudgeTurn& nudgeTurn()
{
    static const NudgeTurn turn;
    return turn;
}

// The disk centre and the rounding of the pixel mapping.
//
// The polar round trip places the pixel at the point (X, Y) turned by the
// nudge and mirrored in x: cos(theta + pi) * rho = -(X cos n + Y sin n) and
// sin(theta) * rho = Y cos n - X sin n, n being the nudge. Only the rounded
// pixel is kept, so the turn is first made directly in double precision, and
// the round trip (an arctangent, a square root, a sine and a cosine per point)
// is made only when that value lies too close to where the rounding changes
// to be sure which way the round trip would go.
//
// How far apart the two values can be: the round trip's angle is stored as a
// double three times (atanl, + pi, - nudge), each time within half a double
// ulp of an angle below 3 pi / 2, which is 2^-51 radians; its other steps are
// within a few extended ulps. That puts it within 1.4e-15 * rho of the exact
// turn, and rho is at most |X| + |Y|. The direct turn is within about
// 5e-16 * (|X| + |Y|). Together that is some 450 times less than the margin
// (|X| + |Y| + 1) * 2^-40: a value farther than the margin from every rounding
// boundary rounds the same either way. Any other value (near a boundary, X
// zero, not finite, too large) goes the whole way round. A coordinate lands
// that close to a boundary with a chance of twice the margin, so at a radius
// of a few thousand pixels about one point in 10^8 does.
struct Mapping {
    int r;
    Metrics m;

    template <Rounding R>
    Pixel map(double X, double Y) const
    {
        const NudgeTurn& n = nudgeTurn();
        const double x = -(X * n.cos + Y * n.sin);
        const double y = Y * n.cos - X * n.sin;
        const double margin = (std::fabs(X) + std::fabs(Y) + 1) * 0x1p-40;
        long long px;
        long long py;
        if (X != 0 && rounds<R>(x, margin, px) && rounds<R>(y, margin, py))
            return {static_cast<int>(px + r + m.left), static_cast<int>(py + r + m.top)};
        return roundTrip<R>(X, Y);
    }

    // The polar round trip itself, as the drawing defines its pixels.
    template <Rounding R>
    Pixel roundTrip(double X, double Y) const
    {
        double theta = atanl(static_cast<long double>(Y) / X);
        if (X < 0)
            theta = theta + pi;
        theta = theta - nudge;
        const long double rho = sqrtl(static_cast<long double>(X) * X + static_cast<long double>(Y) * Y);
        return {static_cast<int>(roundPixel<R>(cosl(theta + pi) * rho) + r + m.left),
                static_cast<int>(roundPixel<R>(sinl(theta) * rho) + r + m.top)};
    }

private:
    // Rounds v when every value within the margin of it rounds the same way;
    // false otherwise, or when v is not finite or too large to tell.
    template <Rounding R>
    static bool rounds(double v, double margin, long long& out)
    {
        if (!(std::fabs(v) < 0x1p50))
            return false;
        double whole;
        double clearance;
        if constexpr (R == Rounding::nearest) {
            whole = std::nearbyint(v);
            clearance = 0.5 - std::fabs(v - whole);
        } else {
            whole = std::trunc(v);
            const double fraction = std::fabs(v - whole);
            clearance = std::min(fraction, 1 - fraction);
        }
        if (!(clearance > margin))
            return false;
        out = static_cast<long long>(whole);
        return true;
    }
};

} // namespace grid
