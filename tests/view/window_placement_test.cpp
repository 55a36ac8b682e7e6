// Where a window's frame goes in a screen's available area, and how large a
// window may open there.

#include "view/window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, CentresAFrameThatFitsAndKeepsTheTopLeftOfOneThatDoesNot)
{
    const struct {
        const char* name;
        QSize frame;
        QRect available;
        QPoint position;
    } rows[] = {
        {"fits", {1150, 1050}, {0, 0, 1280, 1100}, {65, 25}},
        {"fits exactly", {1366, 768}, {0, 0, 1366, 768}, {0, 0}},
        // The main window on a laptop: centred it stood at y = -141, its
        // title bar and buttons off the screen.
        {"taller than a laptop's screen", {1150, 1050}, {0, 0, 1366, 768}, {108, 0}},
        {"a panel at the top", {1150, 1050}, {0, 30, 1600, 970}, {225, 30}},
        {"wider and taller", {1150, 1050}, {0, 0, 1024, 600}, {0, 0}},
        {"a second screen", {800, 600}, {1920, 100, 1280, 1000}, {2160, 300}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(framePosition(row.frame, row.available), row.position);
    }
}

TEST(WindowPlacement, ASizeKeepsTheFrameWithinTheAreaButNotBelowTheMinimum)
{
    const QMargins frame(1, 20, 1, 1);
    const struct {
        const char* name;
        QSize wanted;
        QSize minimum;
        QRect available;
        QSize size;
    } rows[] = {
        {"room enough", {820, 1000}, {700, 253}, {0, 0, 1600, 1200}, {820, 1000}},
        {"a 1000-pixel screen", {820, 1000}, {700, 253}, {0, 0, 1600, 1000}, {820, 979}},
        {"a laptop", {820, 1000}, {700, 253}, {0, 0, 1366, 768}, {820, 747}},
        {"narrower than the minimum", {820, 1000}, {900, 253}, {0, 0, 800, 600}, {900, 579}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sizeWithin(row.wanted, row.minimum, frame, row.available), row.size);
    }
}

} // namespace
