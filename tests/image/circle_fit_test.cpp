// The least-squares circle: exact on points of a circle wherever and however
// large it lies, at the least-squares minimum on scattered points (where
// the algebraic fit it starts from is not), and nothing for points that fix
// no circle.

#include "circle_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace image;

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// Points on a circle's arc from `fromDeg` over `spanDeg`, evenly spread,
// each moved off it by its share of `scatter` (a fixed pattern in and out).
std::vector<PicturePoint> arc(const Disk& c, double fromDeg, double spanDeg, int count, double scatter = 0.0)
{
    std::vector<PicturePoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = (fromDeg + spanDeg * i / std::max(1, count - 1)) * degree;
        const double r = c.radius + scatter * std::sin(2.7 * i + 0.3) * (i % 3 == 0 ? 1.0 : -0.6);
        points.push_back({c.cx + r * std::cos(a), c.cy + r * std::sin(a)});
    }
    return points;
}

double sumOfSquares(const std::vector<PicturePoint>& points, const Disk& c)
{
    double sum = 0.0;
    for (const PicturePoint& p : points) {
        const double e = std::hypot(p.x - c.cx, p.y - c.cy) - c.radius;
        sum += e * e;
    }
    return sum;
}

TEST(CircleFitTest, PointsOnACircleGiveThatCircle)
{
    const struct {
        const char* name;
        Disk circle;
        double fromDeg, spanDeg;
        int count;
    } rows[] = {
        {"three points", {512.3, 400.7, 250.1}, 10.0, 200.0, 3},
        {"whole limb", {1023.5, 1019.25, 987.2}, 0.0, 359.0, 720},
        {"five degrees of arc", {2000.0, 1500.0, 1800.0}, 80.0, 5.0, 40},
        {"far from the picture's corner", {1.0e5 + 0.25, -3.0e4, 40.0}, -30.0, 90.0, 12},
        {"a tiny circle", {3.0, 4.0, 0.01}, 0.0, 300.0, 8},
        {"a large circle", {-2.0e5, 7.0e4, 1.0e6}, 1.0, 2.0, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto points = arc(row.circle, row.fromDeg, row.spanDeg, row.count);
        const auto fit = fitCircle(points);
        ASSERT_TRUE(fit);
        // The points' spread is at most the circle's diameter.
        const double tolerance = 1e-9 * 2.0 * row.circle.radius;
        EXPECT_NEAR(fit->disk.cx, row.circle.cx, tolerance);
        EXPECT_NEAR(fit->disk.cy, row.circle.cy, tolerance);
        EXPECT_NEAR(fit->disk.radius, row.circle.radius, tolerance);
        EXPECT_LT(fit->rmsPx, tolerance);
    }
}

// On a short arc the algebraic fit shrinks the circle towards the points'
// chord; the geometric fit must go on to the least-squares minimum, where
// moving the centre or the radius any way only adds to the squares.
TEST(CircleFitTest, ScatteredPointsGetTheLeastSquaresCircle)
{
    const struct {
        const char* name;
        Disk circle;
        double fromDeg, spanDeg;
        int count;
        double scatter;
    } rows[] = {
        {"clicked all round", {600.0, 500.0, 450.0}, 0.0, 330.0, 7, 3.0},
        {"limb points of a quarter", {2000.0, 2000.0, 1900.0}, 190.0, 90.0, 400, 0.8},
        {"a short arc", {800.0, 900.0, 700.0}, 250.0, 20.0, 60, 1.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto points = arc(row.circle, row.fromDeg, row.spanDeg, row.count, row.scatter);
        const auto fit = fitCircle(points);
        ASSERT_TRUE(fit);
        const double least = sumOfSquares(points, fit->disk);
        EXPECT_NEAR(fit->rmsPx, std::sqrt(least / points.size()), 1e-9);
        for (const double step : {1e-3, 1e-2}) {
            for (const Disk& d : {Disk{step, 0, 0}, Disk{-step, 0, 0}, Disk{0, step, 0}, Disk{0, -step, 0},
                                  Disk{0, 0, step}, Disk{0, 0, -step}, Disk{step, step, step},
                                  Disk{-step, step, -step}}) {
                const Disk moved{fit->disk.cx + d.cx, fit->disk.cy + d.cy, fit->disk.radius + d.radius};
                EXPECT_GE(sumOfSquares(points, moved), least * (1.0 - 1e-12)) << "moved by " << step;
            }
        }
    }
}

TEST(CircleFitTest, PointsThatFixNoCircleGiveNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<PicturePoint> points;
    } rows[] = {
        {"none", {}},
        {"two points", {{0, 0}, {10, 10}}},
        {"three on a line", {{0, 0}, {10, 10}, {25, 25}}},
        {"many on a line, within rounding", {{0, 0}, {100, 50}, {200, 100 + 1e-9}, {300, 150}, {400, 200 - 1e-9}}},
        {"one point clicked three times", {{5, 5}, {5, 5}, {5, 5}}},
        {"two points clicked twice", {{5, 5}, {9, 1}, {5, 5}, {9, 1}}},
        {"a coordinate not a number", {{0, 0}, {10, 0}, {nan, 10}}},
        {"an infinite coordinate", {{0, 0}, {10, 0}, {5, inf}}},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(fitCircle(row.points)) << row.name;
    }
}

} // namespace
