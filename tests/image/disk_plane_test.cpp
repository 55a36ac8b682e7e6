// The correction of a disk seen at an angle, on the geometry alone: a
// screen photographed in perspective, seen face on through the correction
// made from its limb's ellipse and the point that shows its centre, is the
// screen itself, turned and scaled; the ellipse's centre alone (an affine
// correction) is not enough in perspective.

#include "disk_plane.h"
#include "ellipse_fit.h"
#include "tilted_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace image;

namespace {

TEST(DiskPlaneTest, TheLimbBecomesTheFaceOnCircleAndTheSunsCentreItsCentre)
{
    const Ellipse e{812.5, 640.25, 500.0, 430.0, 117.0};
    const struct {
        const char* name;
        PicturePoint sunCentre;
    } rows[] = {
        {"affine: the ellipse's centre", {e.cx, e.cy}},
        {"in perspective: off the ellipse's centre", {e.cx + 9.0, e.cy - 6.5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LimbEllipse limb{e, row.sunCentre};
        const DiskCorrection c = diskCorrection(limb);
        const Disk faceOn = faceOnDisk(limb);
        EXPECT_EQ(faceOn.radius, e.a);
        const PicturePoint centre = c.toFaceOn(row.sunCentre);
        EXPECT_NEAR(centre.x, faceOn.cx, 1e-9);
        EXPECT_NEAR(centre.y, faceOn.cy, 1e-9);
        for (int k = 0; k < 36; ++k) {
            const double t = k * 10.0 * std::numbers::pi / 180.0;
            const double angle = e.angleDeg * std::numbers::pi / 180.0;
            const double x = e.a * std::cos(t), y = e.b * std::sin(t);
            const PicturePoint onLimb{e.cx + x * std::cos(angle) - y * std::sin(angle),
                                      e.cy + x * std::sin(angle) + y * std::cos(angle)};
            const PicturePoint f = c.toFaceOn(onLimb);
            EXPECT_NEAR(std::hypot(f.x - faceOn.cx, f.y - faceOn.cy), faceOn.radius, 1e-9);
            const PicturePoint back = c.toPicture(f);
            EXPECT_NEAR(back.x, onLimb.x, 1e-9);
            EXPECT_NEAR(back.y, onLimb.y, 1e-9);
        }
    }
    // Affine, the major axis through the centre stays where it is.
    const DiskCorrection affine = diskCorrection({e, {e.cx, e.cy}});
    const double angle = e.angleDeg * std::numbers::pi / 180.0;
    const PicturePoint alongMajor{e.cx + 300.0 * std::cos(angle), e.cy + 300.0 * std::sin(angle)};
    EXPECT_NEAR(affine.toFaceOn(alongMajor).x, alongMajor.x, 1e-9);
    EXPECT_NEAR(affine.toFaceOn(alongMajor).y, alongMajor.y, 1e-9);
}

// Points of the screen as the disk's radius sees them: every distance from
// the disk's centre, in radii, and every angle between two of them, comes
// back from the photo seen face on when the correction knows where the
// disk's centre is. Taking the ellipse's centre for it moves points near
// the disk's centre by about 2 % of the radius (1.2 degrees on the Sun).
TEST(DiskPlaneTest, APhotoOfATiltedScreenSeenFaceOnIsTheScreen)
{
    synthetic::TiltedScreen made;
    made.screen.disk = {0.0, 0.0, 100.0};
    made.distance = 10.0 * 200.0;
    made.focalPx = 4000.0;
    made.width = 1000;
    made.height = 1000;
    const struct {
        const char* name;
        double tiltDeg;
        double towardsDeg;
    } rows[] = {
        {"30 degrees, from below", 30.0, 90.0},
        {"30 degrees, from the upper left", 30.0, 215.0},
        {"50 degrees, from the right", 50.0, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        made.tiltDeg = row.tiltDeg;
        made.towardsDeg = row.towardsDeg;
        std::vector<PicturePoint> limb;
        for (int k = 0; k < 720; ++k) {
            const double t = k * 0.5 * std::numbers::pi / 180.0;
            limb.push_back(synthetic::photoPointOf(made, {100.0 * std::cos(t), 100.0 * std::sin(t)}));
        }
        const auto fit = fitEllipse(limb);
        ASSERT_TRUE(fit);
        EXPECT_LT(fit->rmsPx, 1e-6);
        EXPECT_NEAR(fit->ellipse.b / fit->ellipse.a, std::cos(row.tiltDeg * std::numbers::pi / 180.0), 0.01);

        const PicturePoint centre = synthetic::photoPointOf(made, {0.0, 0.0});
        const DiskCorrection perspective = diskCorrection({fit->ellipse, centre});
        const DiskCorrection affine = diskCorrection({fit->ellipse, {fit->ellipse.cx, fit->ellipse.cy}});
        const Disk faceOn = faceOnDisk({fit->ellipse, centre});
        const PicturePoint screen[] = {{0.0, 0.0}, {50.0, 0.0}, {0.0, -70.0}, {-63.0, 63.0}, {20.0, 88.0}};
        double affineWorst = 0.0;
        for (const PicturePoint& s : screen) {
            const PicturePoint f = perspective.toFaceOn(synthetic::photoPointOf(made, s));
            EXPECT_NEAR(std::hypot(f.x - faceOn.cx, f.y - faceOn.cy) / faceOn.radius, std::hypot(s.x, s.y) / 100.0, 1e-7);
            const PicturePoint g = affine.toFaceOn(synthetic::photoPointOf(made, s));
            affineWorst = std::max(affineWorst, std::fabs(std::hypot(g.x - faceOn.cx, g.y - faceOn.cy) / faceOn.radius -
                                                          std::hypot(s.x, s.y) / 100.0));
        }
        // The angle between two screen points about the centre.
        const auto angleAbout = [&](const PicturePoint& a, const PicturePoint& b, bool onScreen) {
            PicturePoint p = a, q = b;
            PicturePoint o{0.0, 0.0};
            if (!onScreen) {
                p = perspective.toFaceOn(synthetic::photoPointOf(made, a));
                q = perspective.toFaceOn(synthetic::photoPointOf(made, b));
                o = {faceOn.cx, faceOn.cy};
            }
            return std::remainder(std::atan2(q.y - o.y, q.x - o.x) - std::atan2(p.y - o.y, p.x - o.x), 2.0 * std::numbers::pi);
        };
        EXPECT_NEAR(std::fabs(angleAbout(screen[1], screen[3], false)), std::fabs(angleAbout(screen[1], screen[3], true)),
                    1e-9);
        EXPECT_GT(affineWorst, 0.01);
    }
}

} // namespace
