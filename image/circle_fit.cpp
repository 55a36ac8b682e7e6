#include "circle_fit.h"

#include "scaled_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The fit works in the points' scaled coordinates (scaled_points.h).

namespace image {

namespace {

// A circle with a radius beyond maxRadius spreads (scaled_points.h) is a
// straight line in all but rounding.
constexpr double maxRadius = 1e6;
constexpr int maxIterations = 200;

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

// Solves a x = b by Gaussian elimination with partial pivoting; nothing when
// a is singular.
std::optional<Vector3> solve(Matrix3 a, Vector3 b)
{
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        }
        if (a[pivot][col] == 0.0)
            return std::nullopt;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int row = col + 1; row < 3; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < 3; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    Vector3 x{};
    for (int row = 2; row >= 0; --row) {
        double s = b[row];
        for (int k = row + 1; k < 3; ++k)
            s -= a[row][k] * x[k];
        x[row] = s / a[row][row];
    }
    return x;
}

// The algebraic circle: D, E, F minimizing the sum of
// (x^2 + y^2 + D x + E y + F)^2, whose circle has its centre at (-D/2, -E/2).
std::optional<Disk> algebraicCircle(const std::vector<PicturePoint>& points)
{
    Matrix3 a{};
    Vector3 b{};
    for (const PicturePoint& p : points) {
        const double z = p.x * p.x + p.y * p.y;
        const Vector3 row{p.x, p.y, 1.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                a[i][j] += row[i] * row[j];
            b[i] -= row[i] * z;
        }
    }
    const auto def = solve(a, b);
    if (!def)
        return std::nullopt;
    const double cx = -0.5 * (*def)[0], cy = -0.5 * (*def)[1];
    const double r2 = cx * cx + cy * cy - (*def)[2];
    if (!(r2 > 0.0) || !std::isfinite(r2))
        return std::nullopt;
    return Disk{cx, cy, std::sqrt(r2)};
}

// A distance in the scaled coordinates, where nothing overflows: faster
// than std::hypot, which guards against that.
double length(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double sumOfSquares(const std::vector<PicturePoint>& points, const Disk& c)
{
    double sum = 0.0;
    for (const PicturePoint& p : points) {
        const double e = length(p.x - c.cx, p.y - c.cy) - c.radius;
        sum += e * e;
    }
    return sum;
}

// Levenberg-Marquardt on the geometric distances, from a start that is
// already near the minimum for all but very short arcs.
Disk geometricCircle(const std::vector<PicturePoint>& points, Disk c)
{
    double cost = sumOfSquares(points, c);
    double lambda = 1e-3;
    for (int iteration = 0; iteration < maxIterations && cost > 0.0; ++iteration) {
        Matrix3 jtj{};
        Vector3 jte{};
        for (const PicturePoint& p : points) {
            const double dx = p.x - c.cx, dy = p.y - c.cy;
            const double d = length(dx, dy);
            // A point at the centre itself pulls the radius only.
            const Vector3 j{d > 0.0 ? -dx / d : 0.0, d > 0.0 ? -dy / d : 0.0, -1.0};
            const double e = d - c.radius;
            for (int i = 0; i < 3; ++i) {
                for (int k = 0; k < 3; ++k)
                    jtj[i][k] += j[i] * j[k];
                jte[i] -= j[i] * e;
            }
        }
        bool stepped = false;
        while (lambda < 1e16) {
            Matrix3 a = jtj;
            for (int i = 0; i < 3; ++i)
                a[i][i] += lambda * jtj[i][i];
            const auto step = solve(a, jte);
            if (!step)
                break;
            const Disk next{c.cx + (*step)[0], c.cy + (*step)[1], c.radius + (*step)[2]};
            const double nextCost = sumOfSquares(points, next);
            if (nextCost <= cost) {
                const double size = std::fabs((*step)[0]) + std::fabs((*step)[1]) + std::fabs((*step)[2]);
                c = next;
                cost = nextCost;
                lambda = std::max(lambda * 0.1, 1e-12);
                stepped = size > 1e-13 * (1.0 + c.radius);
                break;
            }
            lambda *= 10.0;
        }
        if (!stepped)
            break;
    }
    return c;
}

} // namespace

std::optional<CircleFit> fitCircle(std::span<const PicturePoint> points)
{
    if (points.size() < 3)
        return std::nullopt;
    const auto s = scaledPoints(points);
    if (!s || onALine(s->points))
        return std::nullopt;
    const auto start = algebraicCircle(s->points);
    if (!start)
        return std::nullopt;
    const Disk c = geometricCircle(s->points, *start);
    if (!(c.radius > 0.0) || !(c.radius < maxRadius) || !std::isfinite(c.cx) || !std::isfinite(c.cy))
        return std::nullopt;
    const double rms = std::sqrt(sumOfSquares(s->points, c) / static_cast<double>(s->points.size()));
    return CircleFit{{s->mean.x + c.cx * s->spread, s->mean.y + c.cy * s->spread, c.radius * s->spread},
                     rms * s->spread};
}

} // namespace image
