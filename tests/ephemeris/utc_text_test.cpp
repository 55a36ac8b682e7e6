// An instant as a legend writes it, in Czech order. (How the command-line tools read one is
// tested through sun-ephemeris's and grid-trace's refusals.)

#include "utc_text.h"

#include <gtest/gtest.h>

namespace {

TEST(UtcText, GivesMinutesAndTheSecondsOnlyWhenThereAreAny)
{
    const struct {
        const char* name;
        ephemeris::UtcInstant instant;
        const char* text;
    } rows[] = {
        {"midnight", {2026, 3, 6, 0, 0, 0.0}, "6. 3. 2026 0:00 UT"},
        {"seconds", {2026, 9, 8, 13, 5, 7.0}, "8. 9. 2026 13:05:07 UT"},
        {"leap second", {2016, 12, 31, 23, 59, 60.0}, "31. 12. 2016 23:59:60 UT"},
        {"fraction dropped", {2026, 3, 6, 0, 0, 0.75}, "6. 3. 2026 0:00 UT"},
        {"year before 1000", {999, 1, 2, 3, 4, 0.0}, "2. 1. 999 3:04 UT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ephemeris::utcText(row.instant), row.text);
    }
}

TEST(UtcText, ReadsWhatTheToolsTake)
{
    const auto minutes = ephemeris::parseUtcInstant("2026-03-06T01:02");
    ASSERT_TRUE(minutes);
    EXPECT_EQ(ephemeris::utcText(*minutes), "6. 3. 2026 1:02 UT");
    const auto seconds = ephemeris::parseUtcInstant("2016-12-31T23:59:60");
    ASSERT_TRUE(seconds);
    EXPECT_EQ(seconds->second, 60.0);
}

} // namespace
