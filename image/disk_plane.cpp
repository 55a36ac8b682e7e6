#include "disk_plane.h"

#include <cmath>
#include <numbers>

// The correction in three steps. The ellipse is first turned into the unit
// circle by the affine map A = R(t) diag(1/a, 1/b) R(-t) about its centre
// (R(t) the turn by the major axis' angle t), which keeps the directions of
// both axes. The point that shows the Sun's centre lands at w inside the
// unit circle; the projective map of the plane that keeps the unit circle
// and brings w to its centre (in homogeneous coordinates the Lorentz boost
// by w, which keeps x^2 + y^2 - z^2) moves it there. Last the unit circle
// is scaled to the major semi-axis about the ellipse's centre.

namespace image {

namespace {

using Matrix = std::array<double, 9>;

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return c;
}

Matrix inverse(const Matrix& m)
{
    const Matrix adjugate{m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                          m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                          m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    const double det = m[0] * adjugate[0] + m[1] * adjugate[3] + m[2] * adjugate[6];
    Matrix result;
    for (int i = 0; i < 9; ++i)
        result[i] = adjugate[i] / det;
    return result;
}

Matrix translation(double x, double y) { return {1.0, 0.0, x, 0.0, 1.0, y, 0.0, 0.0, 1.0}; }

// A = R(t) diag(sx, sy) R(-t).
Matrix scalingAlongAxes(double angleRad, double sx, double sy)
{
    const double c = std::cos(angleRad), s = std::sin(angleRad);
    return {sx * c * c + sy * s * s, (sx - sy) * c * s, 0.0, (sx - sy) * c * s, sx * s * s + sy * c * c, 0.0,
            0.0, 0.0, 1.0};
}

// The boost that keeps the unit circle and brings w (|w| < 1) to its
// centre; (gamma - 1) / |w|^2 written as gamma^2 / (1 + gamma), which
// stays exact for a small w.
Matrix boost(const PicturePoint& w)
{
    const double gamma = 1.0 / std::sqrt(1.0 - (w.x * w.x + w.y * w.y));
    const double k = gamma * gamma / (1.0 + gamma);
    return {1.0 + k * w.x * w.x, k * w.x * w.y, -gamma * w.x, k * w.x * w.y, 1.0 + k * w.y * w.y, -gamma * w.y,
            -gamma * w.x, -gamma * w.y, gamma};
}

PicturePoint applied(const Matrix& m, const PicturePoint& p) { return PlaneMap{m}(p); }

} // namespace

DiskCorrection diskCorrection(const LimbEllipse& limb)
{
    const Ellipse& e = limb.ellipse;
    const double t = e.angleDeg * std::numbers::pi / 180.0;
    const Matrix toUnit = product(scalingAlongAxes(t, 1.0 / e.a, 1.0 / e.b), translation(-e.cx, -e.cy));
    const PicturePoint w = applied(toUnit, limb.sunCentre);
    const Matrix fromUnit = product(translation(e.cx, e.cy), scalingAlongAxes(0.0, e.a, e.a));
    const Matrix toFaceOn = product(fromUnit, product(boost(w), toUnit));
    return {{toFaceOn}, {inverse(toFaceOn)}};
}

Disk faceOnDisk(const LimbEllipse& limb) { return {limb.ellipse.cx, limb.ellipse.cy, limb.ellipse.a}; }

} // namespace image
