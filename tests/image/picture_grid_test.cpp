// The grid laid over a picture: every vertex on its line, every break on the
// limb, and the lines that the tilt shows or hides.

#include "picture_grid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace image;

namespace {

const struct {
    const char* name;
    PictureView view;
    std::size_t parallels;
    std::size_t meridians;
} rows[] = {
    // Untilted, the meridians at 90 degrees lie just behind the limb.
    {"untilted", {{500.0, 500.0, 400.0}, 0.0, 0.0, 0.0, false, 215.0}, 17, 17},
    // Tilted, they show near the pole turned towards the observer.
    {"tilted north, turned", {{1500.0, 1200.0, 1000.0}, 7.25, 20.0, 30.0, false, 215.0}, 17, 19},
    {"tilted south, mirrored", {{1500.0, 1200.0, 1000.0}, -7.25, -20.0, 300.0, true, 213.3}, 17, 19},
};

TEST(PictureGridTest, LinesLieOnTheirDegreesAndBreakOnTheLimb)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::size_t parallels = 0, meridians = 0;
        for (const GridLine& line : pictureGrid(row.view)) {
            (line.parallel ? parallels : meridians) += 1;
            for (const Polyline& stretch : line.stretches) {
                ASSERT_GE(stretch.size(), 2u);
                for (const PicturePoint& p : stretch) {
                    const auto h = heliographicAt(row.view, p);
                    ASSERT_TRUE(h);
                    // At a pole every meridian meets every other; on the limb
                    // a point read back moves along the line of sight, with
                    // the square root of the distance's rounding.
                    const bool onLimb = radiiFromCentre(row.view, p) > 1.0 - 1e-6;
                    if (!onLimb && (line.parallel || std::fabs(h->latDeg) < 90.0 - 1e-6)) {
                        EXPECT_NEAR(line.parallel ? h->latDeg : h->lonDeg, line.degrees, 1e-7);
                    }
                }
                // A stretch that does not close on itself ends on the limb,
                // or at the pole that is seen.
                const PicturePoint a = stretch.front(), b = stretch.back();
                if (std::hypot(a.x - b.x, a.y - b.y) < 1e-6)
                    continue;
                for (const PicturePoint& end : {a, b}) {
                    if (std::fabs(heliographicAt(row.view, end)->latDeg) < 90.0 - 1e-7) {
                        EXPECT_NEAR(radiiFromCentre(row.view, end), 1.0, 1e-9);
                    }
                }
            }
        }
        EXPECT_EQ(parallels, row.parallels);
        EXPECT_EQ(meridians, row.meridians);
    }
}

} // namespace
