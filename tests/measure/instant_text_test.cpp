// The instant as the measurement file, the CSV files and sun-measure's TIME
// line write it, the same in the Czech C locale, whose decimal sign is a
// comma.

#include "c_locale.h"
#include "instant_text.h"

#include <gtest/gtest.h>

using namespace measure;

namespace {

TEST(InstantText, WritesTheSecondWithAPointInEveryLocale)
{
    const struct {
        const char* name;
        ephemeris::UtcInstant instant;
        int decimals; // -1: the shortest text that reads back
        const char* text;
    } rows[] = {
        {"whole seconds", {2015, 3, 6, 9, 30, 5.0}, -1, "2015-03-06T09:30:05"},
        {"the shortest fraction", {2014, 3, 1, 0, 0, 27.9}, -1, "2014-03-01T00:00:27.9"},
        {"HMI's hundredths as written", {2014, 3, 1, 0, 0, 27.9}, 2, "2014-03-01T00:00:27.90"},
        {"a fraction below ten seconds", {2014, 3, 1, 0, 0, 0.125}, 3, "2014-03-01T00:00:00.125"},
        {"no decimals", {2015, 3, 6, 9, 30, 5.0}, 0, "2015-03-06T09:30:05"},
        {"the leap second", {2016, 12, 31, 23, 59, 60.5}, 1, "2016-12-31T23:59:60.5"},
    };
    for (const char* locale : numberLocales) {
        SCOPED_TRACE(locale);
        const ScopedCLocale inLocale(locale);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            const std::string text =
                row.decimals < 0 ? instantText(row.instant) : instantText(row.instant, row.decimals);
            EXPECT_EQ(text, row.text);
            const std::optional<ephemeris::UtcInstant> back = parseInstantText(text);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->second, row.instant.second);
        }
        // A comma is not the file's decimal sign, in any locale.
        EXPECT_FALSE(parseInstantText("2014-03-01T00:00:27,9"));
    }
}

} // namespace
