#include "command/czech_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The windows' fields read what a Czech observer types and what a program in
// another locale would put there alike; the fault this guards against is a
// decimal sign the locale did not know being dropped ("35.5" read as 355).
TEST(CzechNumber, ReadsBothDecimalSignsAndEveryMinus)
{
    struct Row {
        const char* name;
        const char16_t* text;
        double value;
    };
    const Row rows[] = {
        {"comma", u"35,5", 35.5},
        {"point", u"35.5", 35.5},
        {"whole", u"180", 180.0},
        {"blanks", u"  7,25 ", 7.25},
        {"hyphen-minus", u"-7,25", -7.25},
        {"true minus", u"\u22127.25", -7.25},
        {"plus", u"+0,5", 0.5},
        {"no leading digit", u",5", 0.5},
        {"no trailing digit", u"12.", 12.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto value = readCzechDecimal(QString::fromUtf16(row.text));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, row.value);
    }
}

TEST(CzechNumber, RefusesWhatIsNotOneNumber)
{
    for (const char16_t* text : {u"", u"  ", u"-", u",", u"35,5,1", u"35.5,1", u"1e3", u"35 5", u"0x1A", u"abc",
                                 u"--1", u"1-", u"inf", u"nan"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_FALSE(readCzechDecimal(QString::fromUtf16(text)).has_value());
    }
}

TEST(CzechNumber, WritesACommaAndATrueMinusWithoutMinusZero)
{
    EXPECT_EQ(czechFixed(-7.2516, 2), QString::fromUtf16(u"\u22127,25"));
    EXPECT_EQ(czechFixed(-0.001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(czechSigned(4.333, 2), QStringLiteral("+4,33"));
    EXPECT_EQ(czechSigned(-0.001, 1), QStringLiteral("0,0"));
    EXPECT_EQ(czechAngle360(359.999, 2), QStringLiteral("0,00"));
    // What is written reads back as the same value.
    EXPECT_EQ(readCzechDecimal(czechFixed(-22.6745, 4)), -22.6745);
}
