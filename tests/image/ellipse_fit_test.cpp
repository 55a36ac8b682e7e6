// The least-squares ellipse: exact on points of an ellipse wherever it lies,
// however turned and flattened, a circle for points of a circle, at the
// least-squares minimum on scattered points, and nothing for points that
// fix no ellipse.

#include "ellipse_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace image;

namespace {

// Converts degrees to radians; Ellipse::angleDeg and the arc bounds are given in degrees.
constexpr double degree = std::numbers::pi / 180.0;

// The point at parameter t of e, with a laid along the local x axis and b along y, moved `off`
// pixels along the outward normal, then turned by angleDeg about (cx, cy).
PicturePoint onEllipse(const Ellipse& e, double t, double off = 0.0)
{
    // Cosine and sine of the ellipse's turn, used below to rotate the local point into picture
    // coordinates.
    const double c = std::cos(e.angleDeg * degree), s = std::sin(e.angleDeg * degree);
    // Off along the normal, which points along (cos t / a, sin t / b).
    const double nx = std::cos(t) / e.a, ny = std::sin(t) / e.b, n = std::hypot(nx, ny);
    // Dividing (nx, ny) by its length n makes `off` a distance in pixels: for a = b = 100 and t =
    // 0 the point moves from (100, 0) to (100 + off, 0).
    const double x = e.a * std::cos(t) + off * nx / n, y = e.b * std::sin(t) + off * ny / n;
    // Rotates by angleDeg and then shifts to the centre; with angleDeg 90 the local point (x, 0)
    // lands at (cx, cy + x).
    return {e.cx + c * x - s * y, e.cy + s * x + c * y};
}

// Gives count points spaced evenly in the parameter t from fromDeg over spanDeg, with both ends
// included.
std::vector<PicturePoint> arc(const Ellipse& e, double fromDeg, double spanDeg, int count, double scatter = 0.0)
{
    std::vector<PicturePoint> points;
    for (int i = 0; i < count; ++i) {
        // std::max(1, count - 1) keeps a single point from dividing by zero; with from 10, span
        // 300 and count 5 the points fall at t = 10, 85, 160, 235 and 310 degrees.
        const double t = (fromDeg + spanDeg * i / std::max(1, count - 1)) * degree;
        // The offset is a fixed, repeatable pattern: scatter times sin(2.7 i + 0.3), weighted 1 on
        // every third point and -0.6 on the rest; with scatter 0 every point lies on the ellipse.
        points.push_back(onEllipse(e, t, scatter * std::sin(2.7 * i + 0.3) * (i % 3 == 0 ? 1.0 : -0.6)));
    }
    return points;
}

// The angle a - b of two axes, which have no sense, in -90 to 90.
double axisAngleBetween(double a, double b) { return std::remainder(a - b, 180.0); }

// The axis angle is compared modulo 180 and must come back in [0, 180); the row at 179.9 degrees
// checks that wrap.
TEST(EllipseFitTest, PointsOnAnEllipseGiveThatEllipse)
{
    const struct {
        const char* name;
        Ellipse ellipse;
        double fromDeg, spanDeg;
        int count;
    } rows[] = {
        {"five points", {512.3, 400.7, 250.1, 190.4, 33.0}, 10.0, 300.0, 5},
        {"a screen tilted by 30 degrees, whole limb", {1023.5, 1019.25, 987.2, 854.9, 90.0}, 0.0, 359.5, 720},
        {"turned, far from the picture's corner", {1.0e5 + 0.25, -3.0e4, 400.0, 300.0, 151.0}, -30.0, 250.0, 40},
        {"long and narrow", {300.0, 200.0, 280.0, 35.0, 12.5}, 0.0, 340.0, 50},
        {"near the axis's angle of 0", {300.0, 200.0, 280.0, 270.0, 179.9}, 0.0, 340.0, 50},
        {"half the limb", {800.0, 700.0, 600.0, 500.0, 60.0}, 200.0, 180.0, 100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto fit = fitEllipse(arc(row.ellipse, row.fromDeg, row.spanDeg, row.count));
        ASSERT_TRUE(fit);
        // The tolerance grows with a: 1e-8 × 2 × 250.1 gives about 5e-6 pixels for the first row.
        const double tolerance = 1e-8 * 2.0 * row.ellipse.a;
        EXPECT_NEAR(fit->ellipse.cx, row.ellipse.cx, tolerance);
        EXPECT_NEAR(fit->ellipse.cy, row.ellipse.cy, tolerance);
        EXPECT_NEAR(fit->ellipse.a, row.ellipse.a, tolerance);
        EXPECT_NEAR(fit->ellipse.b, row.ellipse.b, tolerance);
        // An axis has no direction, so a fit at -0.1 degrees still matches 179.9, because the
        // difference folds to 0.
        EXPECT_NEAR(axisAngleBetween(fit->ellipse.angleDeg, row.ellipse.angleDeg), 0.0, 1e-7);
        EXPECT_GE(fit->ellipse.angleDeg, 0.0);
        EXPECT_LT(fit->ellipse.angleDeg, 180.0);
        // The points lie exactly on the ellipse, so only rounding is left in the residual.
        EXPECT_LT(fit->rmsPx, tolerance);
    }
}

// With equal axes the angle means nothing, so only the centre and the radii are checked.
TEST(EllipseFitTest, PointsOfACircleGiveACircle)
{
    const Ellipse circle{640.0, 480.0, 400.0, 400.0, 0.0};
    const auto fit = fitEllipse(arc(circle, 0.0, 359.0, 360));
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->ellipse.cx, 640.0, 1e-6);
    EXPECT_NEAR(fit->ellipse.cy, 480.0, 1e-6);
    EXPECT_NEAR(fit->ellipse.a, 400.0, 1e-6);
    EXPECT_NEAR(fit->ellipse.b, 400.0, 1e-6);
}

// Scattered points: moving any of the five parameters from the fit only
// adds to the sum of the squared distances it minimizes.
TEST(EllipseFitTest, ScatteredPointsGetTheLeastSquaresEllipse)
{
    const struct {
        const char* name;
        Ellipse ellipse;
        double fromDeg, spanDeg;
        int count;
        double scatter;
    } rows[] = {
        {"clicked all round", {600.0, 500.0, 450.0, 390.0, 80.0}, 0.0, 330.0, 9, 3.0},
        {"limb points, noisy", {1000.0, 900.0, 800.0, 700.0, 20.0}, 0.0, 359.0, 500, 0.8},
    };
    // Sums the squared distances from distanceFromEllipse over all points, the quantity that rmsPx
    // is the root mean of.
    const auto squares = [](const std::vector<PicturePoint>& points, const Ellipse& e) {
        double sum = 0.0;
        for (const PicturePoint& p : points)
            sum += distanceFromEllipse(e, p) * distanceFromEllipse(e, p);
        return sum;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto points = arc(row.ellipse, row.fromDeg, row.spanDeg, row.count, row.scatter);
        const auto fit = fitEllipse(points);
        ASSERT_TRUE(fit);
        const double least = squares(points, fit->ellipse);
        // rmsPx must equal sqrt(sum / n) of those same distances.
        EXPECT_NEAR(fit->rmsPx, std::sqrt(least / points.size()), 1e-9);
        // Nudges each of the five parameters by ±1e-3 and then ±1e-2 (pixels, or degrees for the
        // angle), twenty trials per row, and none of them may lower the sum.
        for (const double step : {1e-3, 1e-2}) {
            for (int k = 0; k < 5; ++k)
                for (const double sign : {-1.0, 1.0}) {
                    Ellipse moved = fit->ellipse;
                    double* parameter[] = {&moved.cx, &moved.cy, &moved.a, &moved.b, &moved.angleDeg};
                    *parameter[k] += sign * step;
                    // The relative slack of 1e-10 lets rounding leave the sum equal to the minimum
                    // rather than strictly above it.
                    EXPECT_GE(squares(points, moved), least * (1.0 - 1e-10)) << "parameter " << k << " by " << step;
                }
        }
    }
}

// Four points, collinear points, only one or two distinct positions, and a NaN coordinate must
// each give an empty result.
TEST(EllipseFitTest, PointsThatFixNoEllipseGiveNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<PicturePoint> points;
    } rows[] = {
        {"four points", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"five on a line", {{0, 0}, {100, 50}, {200, 100}, {300, 150}, {400, 200}}},
        {"one point clicked five times", {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}}},
        {"two points clicked again and again", {{5, 5}, {9, 1}, {5, 5}, {9, 1}, {5, 5}}},
        {"a coordinate not a number", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {nan, 5}}},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(fitEllipse(row.points)) << row.name;
    }
}

} // namespace
