// The grid laid over a picture: every vertex on its line, every break on the
// limb, and the lines that the tilt shows or hides, at every spacing and with
// Carrington longitudes; the labels where their lines meet the limb, and
// cells set along the limb clear of each other.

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
        for (const GridLine& line : pictureGrid(row.view, {}, 0.0)) {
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

// Every spacing draws its lines at its multiples, and with Carrington
// longitudes the meridians stand at the Carrington longitudes of their
// labels: a point of one reads back L0 + its longitude from the central
// meridian.
TEST(PictureGridTest, LinesStandAtTheirSpacingAndCarringtonLongitudes)
{
    const PictureView view({1000.0, 900.0, 800.0}, 4.0, 12.0, 300.0, false, 215.0);
    const double l0 = 283.84;
    for (const int spacing : grid::lineSpacings)
        for (const auto longitudes : {grid::Longitudes::FromCentralMeridian, grid::Longitudes::Carrington}) {
            const bool carrington = longitudes == grid::Longitudes::Carrington;
            SCOPED_TRACE(testing::Message() << spacing << (carrington ? " Carrington" : ""));
            std::size_t strong = 0;
            for (const GridLine& line : pictureGrid(view, {spacing, longitudes}, l0)) {
                strong += line.strong;
                if (line.parallel) {
                    EXPECT_EQ(line.degrees % spacing, 0);
                    EXPECT_EQ(line.strong, line.degrees == 0);
                    continue;
                }
                const PicturePoint p = line.stretches.front()[line.stretches.front().size() / 2];
                const double lon = heliographicAt(view, p)->lonDeg;
                if (!line.labelled) {
                    // The central meridian of a Carrington grid.
                    EXPECT_TRUE(carrington);
                    EXPECT_NEAR(lon, 0.0, 1e-7);
                    continue;
                }
                EXPECT_EQ(line.degrees % spacing, 0);
                if (carrington) {
                    EXPECT_GE(line.degrees, 0);
                    EXPECT_LT(line.degrees, 360);
                    EXPECT_NEAR(std::remainder(l0 + lon - line.degrees, 360.0), 0.0, 1e-7);
                    EXPECT_FALSE(line.strong);
                } else {
                    EXPECT_NEAR(lon, line.degrees, 1e-7);
                    EXPECT_EQ(line.strong, line.degrees == 0);
                }
            }
            // The equator and the central meridian.
            EXPECT_EQ(strong, 2u);
        }
}

TEST(PictureGridTest, LabelsStandOnTheLimbBesideTheirLines)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<GridLine> grid = pictureGrid(row.view, {}, 0.0);
        const std::vector<GridLabel> labels = gridLabels(row.view, grid);
        ASSERT_FALSE(labels.empty());
        // The equator's and the central meridian's first.
        EXPECT_TRUE(labels[0].strong);
        std::size_t parallels = 0;
        for (const GridLabel& label : labels) {
            EXPECT_NEAR(radiiFromCentre(row.view, label.at), 1.0, 1e-6);
            if (!label.parallel)
                continue;
            ++parallels;
            // At an end of its parallel; read back on the limb, where the
            // line of sight grazes the sphere, to the square root of the
            // rounding.
            const auto h = heliographicAt(row.view, label.at);
            ASSERT_TRUE(h);
            EXPECT_NEAR(h->latDeg, label.degrees, 1e-4);
        }
        // Two ends for each parallel up to 50 degrees.
        EXPECT_EQ(parallels, 2u * 11u); // -50 to 50
    }
}

TEST(PictureGridTest, CellsThatWouldOverlapAreLeftOut)
{
    // Three cells beside points of a circle's top, the second so near the
    // first that it would cover it, and one to the side.
    const LabelCell cells[] = {
        {{0.0, -100.0}, {0.0, -1.0}, 30.0, 14.0},
        {{10.0, -99.5}, {0.1, -0.995}, 30.0, 14.0},
        {{100.0, 0.0}, {1.0, 0.0}, 30.0, 14.0},
    };
    const auto corners = setClearOfEachOther(cells, 3.0);
    ASSERT_EQ(corners.size(), 3u);
    ASSERT_TRUE(corners[0]);
    EXPECT_FALSE(corners[1]);
    ASSERT_TRUE(corners[2]);
    // Above its point by the gap, centred on it; beside the other.
    EXPECT_NEAR(corners[0]->x, -15.0, 1e-12);
    EXPECT_NEAR(corners[0]->y, -100.0 - 3.0 - 14.0, 1e-12);
    EXPECT_NEAR(corners[2]->x, 103.0, 1e-12);
    EXPECT_NEAR(corners[2]->y, -7.0, 1e-12);
}

} // namespace
