#include "tilted_screen.h"

#include <array>
#include <cmath>
#include <numbers>

// The screen lies in the plane z = 0 of the world, its picture's x and y
// along the world's; the camera stands on the side of negative z.

namespace synthetic {

namespace {

using Vector = std::array<double, 3>;

Vector scaled(const Vector& v, double k) { return {v[0] * k, v[1] * k, v[2] * k}; }
Vector sum(const Vector& a, const Vector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vector cross(const Vector& a, const Vector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector unit(const Vector& v) { return scaled(v, 1.0 / std::sqrt(dot(v, v))); }

struct Camera {
    Vector at;      // the pinhole
    Vector forward; // towards the screen's centre
    Vector right;   // the photo's x axis
    Vector down;    // the photo's y axis
    double cx;      // where the photo shows the screen's centre
    double cy;
};

Camera cameraOf(const TiltedScreen& made)
{
    const double tilt = made.tiltDeg * std::numbers::pi / 180.0;
    const double towards = made.towardsDeg * std::numbers::pi / 180.0;
    const Vector centre{made.screen.disk.cx, made.screen.disk.cy, 0.0};
    const Vector away{std::sin(tilt) * std::cos(towards), std::sin(tilt) * std::sin(towards), -std::cos(tilt)};
    Camera c;
    c.at = sum(centre, scaled(away, made.distance));
    c.forward = scaled(away, -1.0);
    const Vector x{1.0, 0.0, 0.0};
    c.right = unit(sum(x, scaled(c.forward, -dot(x, c.forward))));
    c.down = cross(c.forward, c.right);
    c.cx = 0.5 * (made.width - 1);
    c.cy = 0.5 * (made.height - 1);
    return c;
}

// The point of the screen that the photo shows at a picture point.
image::PicturePoint screenPointAt(const TiltedScreen& made, const Camera& c, double x, double y)
{
    const Vector ray = sum(c.forward, sum(scaled(c.right, (x - c.cx) / made.focalPx),
                                          scaled(c.down, (y - c.cy) / made.focalPx)));
    const double t = -c.at[2] / ray[2];
    return {c.at[0] + t * ray[0], c.at[1] + t * ray[1]};
}

} // namespace

image::Raster tiltedScreen(const TiltedScreen& made)
{
    const Camera camera = cameraOf(made);
    image::Raster r{made.width, made.height, std::vector<float>(static_cast<std::size_t>(made.width) * made.height)};
    constexpr int sub = 4;
    for (int y = 0; y < made.height; ++y)
        for (int x = 0; x < made.width; ++x) {
            double v = 0.0;
            for (int j = 0; j < sub; ++j)
                for (int i = 0; i < sub; ++i) {
                    const image::PicturePoint s =
                        screenPointAt(made, camera, x - 0.5 + (i + 0.5) / sub, y - 0.5 + (j + 0.5) / sub);
                    const double lit = 1.0 + made.gradient * (s.x - made.screen.disk.cx) / made.screen.disk.radius;
                    v += light(made.screen, s.x, s.y) * lit;
                }
            r.samples[static_cast<std::size_t>(y) * made.width + x] = static_cast<float>(v / (sub * sub));
        }
    addNoise(r.samples, made.noise, made.seed);
    return r;
}

image::PicturePoint photoPointOf(const TiltedScreen& made, const image::PicturePoint& onScreen)
{
    const Camera c = cameraOf(made);
    const Vector d = sum(Vector{onScreen.x, onScreen.y, 0.0}, scaled(c.at, -1.0));
    const double depth = dot(d, c.forward);
    return {c.cx + made.focalPx * dot(d, c.right) / depth, c.cy + made.focalPx * dot(d, c.down) / depth};
}

} // namespace synthetic
