#include "decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using grid::Decimal;

// A copy used to point into the buffer of the label it was copied from: the
// copy read the other label's text, or memory that was gone.
TEST(Decimal, ACopyKeepsItsOwnTextAfterTheOriginalChanges)
{
    std::optional<Decimal> original(Decimal(-2147483647 - 1));
    const Decimal copy = *original;
    original.emplace(7);
    EXPECT_EQ(copy.text(), "-2147483648");
    EXPECT_EQ(original->text(), "7");

    std::vector<Decimal> labels;
    for (int degrees = -90; degrees <= 90; degrees += 10)
        labels.emplace_back(degrees); // the vector moves its labels as it grows
    EXPECT_EQ(labels.front().text(), "-90");
    EXPECT_EQ(labels[9].text(), "0");
    EXPECT_EQ(labels.back().text(), "90");
}
