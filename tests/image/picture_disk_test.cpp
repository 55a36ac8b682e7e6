// The disk through points clicked on the limb: a circle through three or
// four, an ellipse through five and more where a circle leaves them far
// off, and the warning of points that scatter about the disk fitted.

#include "picture_disk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace image;

namespace {

// Points on an ellipse with its major axis along x, at the angles given
// (degrees of the parametric angle), moved out by `off` pixels in turn.
std::vector<PicturePoint> clicks(double a, double b, std::initializer_list<double> degrees, double off = 0.0)
{
    std::vector<PicturePoint> points;
    double sign = 1.0;
    for (const double d : degrees) {
        const double t = d * std::numbers::pi / 180.0;
        points.push_back({600.0 + (a + sign * off) * std::cos(t), 500.0 + (b + sign * off) * std::sin(t)});
        sign = -sign;
    }
    return points;
}

TEST(PictureDiskTest, ClickedLimbPointsMakeACircleOrAnEllipse)
{
    const struct {
        const char* name;
        std::vector<PicturePoint> points;
        bool ellipse;
        bool scattered;
    } rows[] = {
        {"three points of an ellipse: the circle through them", clicks(450.0, 390.0, {0, 100, 220}), false, false},
        {"four points of an ellipse: a circle, far off them", clicks(450.0, 390.0, {0, 95, 180, 265}), false, true},
        {"five points of an ellipse", clicks(450.0, 390.0, {0, 70, 150, 220, 300}), true, false},
        {"seven points of a circle clicked a pixel off", clicks(450.0, 450.0, {0, 50, 100, 160, 210, 260, 310}, 1.0),
         false, false},
        {"eight points of a screen tilted by 10 degrees", clicks(450.0, 443.2, {0, 45, 90, 135, 180, 225, 270, 315}),
         true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto disk = diskThroughLimbPoints(row.points);
        ASSERT_TRUE(disk);
        EXPECT_EQ(disk->source, DiskSource::LimbPoints);
        EXPECT_EQ(disk->ellipse.has_value(), row.ellipse);
        EXPECT_EQ(limbScattered(*disk), row.scattered);
        if (disk->ellipse) {
            // Without a picture, the disk's centre is the ellipse's; the
            // disk seen face on has the major semi-axis for its radius.
            EXPECT_NEAR(disk->ellipse->ellipse.cx, 600.0, 1e-6);
            EXPECT_NEAR(disk->ellipse->ellipse.cy, 500.0, 1e-6);
            EXPECT_EQ(disk->ellipse->sunCentre.x, disk->ellipse->ellipse.cx);
            EXPECT_EQ(disk->ellipse->sunCentre.y, disk->ellipse->ellipse.cy);
            EXPECT_NEAR(disk->disk.radius, 450.0, 1e-6);
            EXPECT_TRUE(correctionOf(*disk));
        } else {
            EXPECT_FALSE(correctionOf(*disk));
        }
    }
}

} // namespace
