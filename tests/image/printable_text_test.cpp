// Text from files made printable for messages: what a terminal or a window
// would act on (escape sequences, line breaks, reversed text) and bytes that
// are no UTF-8 stand escaped; Czech text stays as it is.

#include "printable_text.h"

#include <gtest/gtest.h>

using image::printableText;

namespace {

TEST(PrintableText, EscapesWhatDoesNotPrintAsItself)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } rows[] = {
        {"plain text", "RICE_1", "RICE_1"},
        {"Czech text", "snímek Slunce – žluťoučký", "snímek Slunce – žluťoučký"},
        // A damaged ZCMPTYPE, as the faults' report found it.
        {"a byte that is no UTF-8", "RICE\xEC", "RICE\\xEC"},
        {"a terminal's clearing of the screen", "\x1b[2J", "\\x1B[2J"},
        {"a window title sequence", "\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"a line break and a tab", "a\nb\tc", "a\\x0Ab\\x09c"},
        {"DEL and a C1 control", "x\x7f\xc2\x9b", "x\\x7F\\xC2\\x9B"},
        {"a right-to-left override", "gpj.\xe2\x80\xae" "exe", "gpj.\\xE2\\x80\\xAEexe"},
        {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"a character cut short", "ab\xc5", "ab\\xC5"},
        {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
        {"a backslash", "C:\\foto", "C:\\foto"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(printableText(row.bytes), row.shown);
        // Once printable, it stays as it is.
        EXPECT_EQ(printableText(row.shown), row.shown);
    }
}

} // namespace
