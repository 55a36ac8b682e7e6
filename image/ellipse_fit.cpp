/*
 * Fits an ellipse to limb points in scaled coordinates. An algebraic conic fit, taken as the least
 * eigenvector of the points' 6x6 scatter matrix, is turned into centre, axes and angle. When that
 * conic is no ellipse, the least-squares circle is the start instead. Levenberg-Marquardt then
 * refines the five parameters on first-order point distances. The result is checked, the axes are
 * ordered so that a is the major one, and it is scaled back to pixels.
 */
#include "ellipse_fit.h"

#include "circle_fit.h"
#include "scaled_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

// As the circle's fit, the ellipse's works in the points' scaled
// coordinates (scaled_points.h).

namespace image {

namespace {

// In scaled coordinates, where the points' spread is 1, a major semi-axis above this is rejected.
constexpr double maxSize = 1e6;
constexpr double maxAxisRatio = 1e3;
constexpr int maxIterations = 200;

// Order of a Parameters array; the semi-axes e[2] and e[3] may turn negative or swap during
// iteration, which fitEllipse sorts out afterwards.
constexpr int parameters = 5; // cx, cy, a, b, angle (radians)
using Parameters = std::array<double, parameters>;

// The eigenvector of a symmetric matrix with the least eigenvalue, by
// cyclic Jacobi rotations.
template <std::size_t N>
std::array<double, N> leastEigenvector(std::array<std::array<double, N>, N> a)
{
    // Accumulates the rotations, so that its columns end as the eigenvectors matching the diagonal
    // of `a`.
    std::array<std::array<double, N>, N> v{};
    for (std::size_t i = 0; i < N; ++i)
        v[i][i] = 1.0;
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0, all = 0.0;
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t j = 0; j < N; ++j) {
                all += a[i][j] * a[i][j];
                if (i != j)
                    off += a[i][j] * a[i][j];
            }
        // Converged when the off-diagonal part's norm is at most 1e-16 of the whole matrix's; 100
        // sweeps at most.
        if (off <= 1e-32 * all)
            break;
        for (std::size_t p = 0; p < N; ++p)
            for (std::size_t q = p + 1; q < N; ++q) {
                // A pair that is already zero needs no rotation, and would divide by zero in
                // theta.
                if (a[p][q] == 0.0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller root of t^2 + 2 theta t - 1 = 0, giving the rotation of at most 45
                // degrees that zeroes a[p][q].
                const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (std::size_t k = 0; k < N; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (std::size_t k = 0; k < N; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (std::size_t k = 0; k < N; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    // The diagonal now holds the eigenvalues; the least one's vector minimises the summed squared
    // residual over unit-length coefficient vectors.
    std::size_t least = 0;
    for (std::size_t i = 1; i < N; ++i)
        if (a[i][i] < a[least][least])
            least = i;
    std::array<double, N> e{};
    for (std::size_t k = 0; k < N; ++k)
        e[k] = v[k][least];
    return e;
}

// The ellipse of the conic A x^2 + B xy + C y^2 + D x + E y + F = 0, as
// parameters; nothing when the conic is no real ellipse.
std::optional<Parameters> ellipseOfConic(const std::array<double, 6>& k)
{
    const double A = k[0], B = k[1], C = k[2], D = k[3], E = k[4], F = k[5];
    const double det = 4.0 * A * C - B * B;
    // Written negated so that a NaN determinant is rejected too; det > 0 means B^2 < 4AC, an
    // ellipse-type conic.
    if (!(det > 0.0))
        return std::nullopt;
    // The centre, where both partial derivatives 2Ax + By + D and Bx + 2Cy + E vanish.
    const double x0 = (B * E - 2.0 * C * D) / det;
    const double y0 = (B * D - 2.0 * A * E) / det;
    const double f0 = A * x0 * x0 + B * x0 * y0 + C * y0 * y0 + D * x0 + E * y0 + F;
    // The turn that removes the xy term of the quadratic form.
    const double angle = 0.5 * std::atan2(B, A - C);
    const double c = std::cos(angle), s = std::sin(angle);
    // The quadratic form along the angle and across it.
    const double along = A * c * c + B * s * c + C * s * s;
    const double across = A * s * s - B * s * c + C * c * c;
    // u and w are the squared semi-axes. For x^2 + y^2 - 1: det = 4, centre (0, 0), f0 = -1, angle
    // 0, along = across = 1, so u = w = 1 and both radii are 1.
    const double u = -f0 / along, w = -f0 / across;
    if (!(u > 0.0) || !(w > 0.0))
        return std::nullopt;
    return Parameters{x0, y0, std::sqrt(u), std::sqrt(w), angle};
}

std::optional<Parameters> algebraicEllipse(const std::vector<PicturePoint>& points)
{
    std::array<std::array<double, 6>, 6> scatter{};
    for (const PicturePoint& p : points) {
        // The conic's monomials at the point, so that row dotted with the coefficients is the
        // conic's value there.
        const std::array<double, 6> row{p.x * p.x, p.x * p.y, p.y * p.y, p.x, p.y, 1.0};
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j)
                scatter[i][j] += row[i] * row[j];
    }
    return ellipseOfConic(leastEigenvector(scatter));
}

// A point's distance from the ellipse to first order: the conic
// (x'/a)^2 + (y'/b)^2 - 1 over the length of its gradient, in the
// ellipse's axes. Negative inside.
double distanceFrom(const Parameters& e, const PicturePoint& p)
{
    const double c = std::cos(e[4]), s = std::sin(e[4]);
    const double dx = p.x - e[0], dy = p.y - e[1];
    // The offset turned into the ellipse's own axes; the turn keeps lengths, so the gradient is
    // taken there.
    const double x = c * dx + s * dy, y = -s * dx + c * dy;
    const double a2 = e[2] * e[2], b2 = e[3] * e[3];
    const double conic = x * x / a2 + y * y / b2 - 1.0;
    const double gradient = 2.0 * std::sqrt(x * x / (a2 * a2) + y * y / (b2 * b2));
    // At the centre itself the gradient vanishes: the point lies a minor
    // semi-axis inside.
    return gradient > 0.0 ? conic / gradient : -std::min(std::fabs(e[2]), std::fabs(e[3]));
}

double sumOfSquares(const std::vector<PicturePoint>& points, const Parameters& e)
{
    double sum = 0.0;
    for (const PicturePoint& p : points) {
        const double d = distanceFrom(e, p);
        sum += d * d;
    }
    return sum;
}

using Matrix = std::array<Parameters, parameters>;

// Gaussian elimination with partial pivoting; nothing when a pivot is exactly zero.
std::optional<Parameters> solve(Matrix a, Parameters b)
{
    for (int col = 0; col < parameters; ++col) {
        int pivot = col;
        for (int row = col + 1; row < parameters; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        if (a[pivot][col] == 0.0)
            return std::nullopt;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int row = col + 1; row < parameters; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < parameters; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    Parameters x{};
    for (int row = parameters - 1; row >= 0; --row) {
        double s = b[row];
        for (int k = row + 1; k < parameters; ++k)
            s -= a[row][k] * x[k];
        x[row] = s / a[row][row];
    }
    return x;
}

// Levenberg-Marquardt on the points' distances, with derivatives by
// central differences.
Parameters geometricEllipse(const std::vector<PicturePoint>& points, Parameters e)
{
    // Difference step in scaled coordinates, where the parameters are of order 1.
    constexpr double step = 1e-6;
    double cost = sumOfSquares(points, e);
    double lambda = 1e-3;
    // A zero cost means an exact fit, and the loop stops.
    for (int iteration = 0; iteration < maxIterations && cost > 0.0; ++iteration) {
        Matrix jtj{};
        Parameters jte{};
        for (const PicturePoint& p : points) {
            Parameters j{};
            for (int k = 0; k < parameters; ++k) {
                Parameters plus = e, minus = e;
                plus[k] += step;
                minus[k] -= step;
                j[k] = (distanceFrom(plus, p) - distanceFrom(minus, p)) / (2.0 * step);
            }
            const double d = distanceFrom(e, p);
            for (int i = 0; i < parameters; ++i) {
                for (int k = 0; k < parameters; ++k)
                    jtj[i][k] += j[i] * j[k];
                // jte holds -J^T d, so the solved delta is the step that reduces the distances.
                jte[i] -= j[i] * d;
            }
        }
        bool stepped = false;
        // Raises lambda tenfold after each step that would increase the cost, until one does not
        // or lambda reaches 1e16.
        while (lambda < 1e16) {
            Matrix a = jtj;
            for (int i = 0; i < parameters; ++i)
                a[i][i] += lambda * jtj[i][i] + 1e-30;
            const auto delta = solve(a, jte);
            if (!delta)
                break;
            Parameters next = e;
            double size = 0.0;
            for (int i = 0; i < parameters; ++i) {
                next[i] += (*delta)[i];
                size += std::fabs((*delta)[i]);
            }
            const double nextCost = sumOfSquares(points, next);
            if (nextCost <= cost) {
                e = next;
                cost = nextCost;
                // After a step that is taken, the damping falls tenfold, but not below 1e-12.
                lambda = std::max(lambda * 0.1, 1e-12);
                // A step totalling under 1e-14 counts as converged and ends the iteration.
                stepped = size > 1e-14;
                break;
            }
            lambda *= 10.0;
        }
        if (!stepped)
            break;
    }
    return e;
}

} // namespace

std::optional<EllipseFit> fitEllipse(std::span<const PicturePoint> points)
{
    // Five parameters need at least five points.
    if (points.size() < 5)
        return std::nullopt;
    const auto s = scaledPoints(points);
    if (!s || onALine(s->points))
        return std::nullopt;
    std::optional<Parameters> start = algebraicEllipse(s->points);
    if (!start) {
        const auto circle = fitCircle(s->points);
        if (!circle)
            return std::nullopt;
        // A circle start: both semi-axes equal to the radius, angle 0.
        start = Parameters{circle->disk.cx, circle->disk.cy, circle->disk.radius, circle->disk.radius, 0.0};
    }
    Parameters e = geometricEllipse(s->points, *start);
    for (const double v : e)
        if (!std::isfinite(v))
            return std::nullopt;
    double a = std::fabs(e[2]), b = std::fabs(e[3]), angle = e[4];
    // Makes a the major semi-axis; swapping the axes turns the major direction by 90 degrees.
    if (a < b) {
        std::swap(a, b);
        angle += std::numbers::pi / 2;
    }
    if (!(b > 0.0) || a > maxSize || a > maxAxisRatio * b)
        return std::nullopt;
    // The rms is in scaled units until it is multiplied by the spread.
    const double rms = std::sqrt(sumOfSquares(s->points, e) / static_cast<double>(s->points.size()));
    double degrees = std::fmod(angle * 180.0 / std::numbers::pi, 180.0);
    if (degrees < 0.0)
        degrees += 180.0;
    // Rounding in the addition can give exactly 180, which is folded to 0.
    if (degrees >= 180.0)
        degrees = 0.0;
    // Undoes the scaling: positions are mean + value * spread, lengths value * spread.
    return EllipseFit{{s->mean.x + e[0] * s->spread, s->mean.y + e[1] * s->spread, a * s->spread, b * s->spread, degrees},
                      rms * s->spread};
}

double distanceFromEllipse(const Ellipse& e, const PicturePoint& p)
{
    return distanceFrom({e.cx, e.cy, e.a, e.b, e.angleDeg * std::numbers::pi / 180.0}, p);
}

double ellipseRadiusTowards(const Ellipse& e, double directionRad)
{
    const double t = directionRad - e.angleDeg * std::numbers::pi / 180.0;
    // The polar form of the ellipse about its centre, r = 1 / sqrt(cos^2 t / a^2 + sin^2 t / b^2).
    // For a = 2, b = 1 at t = 90 degrees, this gives r = 1.
    const double x = std::cos(t) / e.a, y = std::sin(t) / e.b;
    return 1.0 / std::sqrt(x * x + y * y);
}

} // namespace image
