/*
 * Checks grid::Round and grid::Trunc on long double inputs against expected long long results, one
 * parameterised case per value. Round goes to the nearest integer, with exact halves going to the
 * even neighbour. Trunc drops the fraction towards zero. The cases cover both signs, values just
 * either side of a half, and magnitudes past 32 bits: 1099511627776.75 rounds to 1099511627777 and
 * truncates to 1099511627776.
 */
#include "rounding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct RoundingCase {
    std::string name;
    long double value;
    long long round;
    long long trunc;
};

// gtest prints a failing parameter through this, so a failure names the case rather than dumping
// the struct's bytes.
void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

class Rounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(Rounding, RoundsToNearestEvenAndTruncatesTowardsZero)
{
    const RoundingCase& c = GetParam();
    EXPECT_EQ(grid::Round(c.value), c.round);
    EXPECT_EQ(grid::Trunc(c.value), c.trunc);
}

// The fourth argument names each test after its case, so the names within a suite must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, Rounding,
    testing::Values(
        RoundingCase{"zero", 0.0L, 0, 0},
        RoundingCase{"below_half", 2.4999999L, 2, 2},
        RoundingCase{"above_half", 2.5000001L, 3, 2},
        RoundingCase{"fraction_just_below_one", 0.9999999L, 1, 0},
        RoundingCase{"negative_above_half", -2.6L, -3, -2},
        RoundingCase{"negative_below_half", -2.4L, -2, -2},
        RoundingCase{"large_fraction", 1099511627776.75L, 1099511627777, 1099511627776},
        RoundingCase{"beyond_32_bits", 5000000000.0L, 5000000000, 5000000000}),
    [](const testing::TestParamInfo<RoundingCase>& info) { return info.param.name; });

// Halves go to the even neighbour, in both directions from zero.
INSTANTIATE_TEST_SUITE_P(
    Ties, Rounding,
    testing::Values(
        RoundingCase{"half_to_zero", 0.5L, 0, 0},
        RoundingCase{"one_and_half_to_two", 1.5L, 2, 1},
        RoundingCase{"two_and_half_to_two", 2.5L, 2, 2},
        RoundingCase{"three_and_half_to_four", 3.5L, 4, 3},
        RoundingCase{"minus_half_to_zero", -0.5L, 0, 0},
        RoundingCase{"minus_one_and_half_to_minus_two", -1.5L, -2, -1},
        RoundingCase{"minus_two_and_half_to_minus_two", -2.5L, -2, -2},
        RoundingCase{"large_tie_to_even", 1099511627776.5L, 1099511627776, 1099511627776},
        RoundingCase{"large_odd_tie_up", 1099511627777.5L, 1099511627778, 1099511627777}),
    [](const testing::TestParamInfo<RoundingCase>& info) { return info.param.name; });

} // namespace
