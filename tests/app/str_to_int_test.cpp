/*
 * Checks the integer reader StrToInt and its Czech variant czechStrToInt against tables of texts.
 * Accepted texts cover decimal and hexadecimal forms: optional leading spaces, a sign for decimal
 * only, and a prefix of $, x or 0x for hex. Refused texts must throw CommandError whose message
 * quotes the text exactly. The Czech reader must return the same values as StrToInt and refuse the
 * rest with its own messages.
 */
#include "command/command_error.h"
#include "command/str_to_int.h"

#include <gtest/gtest.h>

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms)
{
    struct Row {
        const char* text;
        std::int32_t value;
    };
    // Hex is read as 32 unsigned bits taken as two's complement, so "$FFFFFFFF" gives -1 and
    // "$80000000" the lowest int; that value is written -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const Row rows[] = {
        {"250", 250},
        {"   250", 250},
        {"+250", 250},
        {"-250", -250},
        {"0", 0},
        {"-0", 0},
        {"000250", 250},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$FA", 250},
        {"$fa", 250},
        {"xFA", 250},
        {"XFA", 250},
        {"0xFA", 250},
        {"0XfA", 250},
        {"  $FA", 250},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(StrToInt(QString::fromLatin1(row.text)), row.value);
    }
}

TEST(StrToInt, RefusesEverythingElseNamingTheText)
{
    // Spaces only lead, never trail, and no tab or newline may appear anywhere; a sign may not
    // precede a hex prefix; more than eight hex digits or any decimal value outside 32 bits is
    // refused.
    const char* rows[] = {
        "", " ", "250 ", "25 0", "250w", "abc", "+", "-", "--1", "+-1", "1.5", "1e3",
        "2147483648", "-2147483649", "99999999999999999999",
        "$", "0x", "$G", "$123456789", "-$FA", "+0x10", "$ FA", "\t250", "250\n",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
    // Digits other than the ASCII ones are not digits here.
    EXPECT_THROW(StrToInt(QStringLiteral("٢٥٠")), CommandError);
}

// The Czech reading takes what StrToInt takes and refuses the rest in Czech,
// an empty or blank text as empty.
TEST(CzechStrToInt, ReadsAsStrToIntDoesAndRefusesInCzech)
{
    // Texts StrToInt accepts, including the lowest int, must give the same value through the Czech
    // reader.
    for (const char* text : {"250", "  $FA", "-2147483648"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(czechStrToInt(QString::fromLatin1(text)), StrToInt(QString::fromLatin1(text)));
    }
    const struct {
        const char* text;
        const char* message;
    } rows[] = {
        {"", "Pole je prázdné"},
        {"   ", "Pole je prázdné"},
        {"12a", "„12a“ není platné celé číslo"},
        {"250 ", "„250 “ není platné celé číslo"},
        {"2147483648", "„2147483648“ není platné celé číslo"},
    };
    // Empty or space-only input gets a message of its own; any other refusal quotes the text,
    // trailing space included.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            czechStrToInt(QString::fromUtf8(row.text));
            ADD_FAILURE() << "accepted";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(row.message));
        }
    }
}
