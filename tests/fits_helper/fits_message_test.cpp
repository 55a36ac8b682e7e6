// The helper's answer read back as the client reads it: every keyword comes
// through, and a header payload that is malformed in any way is refused
// rather than half read.

#include "fits_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace fits_helper;

namespace {

// Every keyword in fitsKeywords is filled. Texts get their name plus " text", so no two are alike.
// Numbers get 1.75, 3, 4.25 and so on, all exact in binary, so a swapped keyword fails the exact
// comparison.
image::FitsHeader everyKeyword()
{
    image::FitsHeader h;
    h.naxis1 = 4096;
    h.naxis2 = 3000;
    double value = 0.5;
    for (const image::FitsKeyword& key : image::fitsKeywords) {
        if (key.text)
            h.*key.text = std::string(key.name) + " text";
        else
            h.*key.number = value += 1.25;
    }
    // One text keyword is left unset, so the round trip must also bring an absent value back
    // absent.
    h.timesys.reset(); // one missing
    return h;
}

// Cutting off the record head leaves the bytes readHeaderPayload takes.
std::string payloadOf(const std::string& record) { return record.substr(recordHeadBytes); }

TEST(FitsMessage, TheHeaderComesThroughWhole)
{
    const image::FitsHeader sent = everyKeyword();
    const std::string record = headerRecord(sent);
    // The head's tag and length are read from its first recordHeadBytes bytes. The length must
    // count exactly the payload after them.
    const auto head = readRecordHead(reinterpret_cast<const unsigned char*>(record.data()));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->tag, RecordTag::Header);
    EXPECT_EQ(head->length, record.size() - recordHeadBytes);
    const auto got = readHeaderPayload(payloadOf(record));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->naxis1, 4096);
    EXPECT_EQ(got->naxis2, 3000);
    for (const image::FitsKeyword& key : image::fitsKeywords) {
        SCOPED_TRACE(key.name);
        if (key.text)
            EXPECT_EQ((*got).*key.text, sent.*key.text);
        else
            EXPECT_EQ((*got).*key.number, sent.*key.number);
    }
}

TEST(FitsMessage, MalformedHeadersAreRefused)
{
    const std::string good = payloadOf(headerRecord(everyKeyword()));
    // The offset of the first keyword's flag (DATE-OBS), after the sizes.
    constexpr std::size_t firstFlag = 8;
    std::string badFlag = good;
    badFlag[firstFlag] = 2;
    std::string longText = good; // DATE-OBS claims more bytes than follow
    const std::uint32_t huge = 1u << 30;
    // The four bytes after the first flag are overwritten with 2^30. This makes the first text's
    // length run far past the end of the payload.
    std::memcpy(longText.data() + firstFlag + 1, &huge, sizeof huge);
    image::FitsHeader tooLarge = everyKeyword();
    // Neither size is bad alone; together they exceed the largest picture the reader accepts.
    tooLarge.naxis1 = tooLarge.naxis2 = 20000;
    image::FitsHeader noPixels = everyKeyword();
    noPixels.naxis2 = 0;
    image::FitsHeader notFinite = everyKeyword();
    notFinite.crpix1 = std::numeric_limits<double>::infinity();

    const struct {
        const char* name;
        std::string payload;
    } rows[] = {
        {"empty", ""},
        {"cut in the sizes", good.substr(0, 5)},
        {"cut in the keywords", good.substr(0, good.size() - 3)},
        {"a byte more", good + 'x'},
        {"a flag that is neither 0 nor 1", badFlag},
        {"a text longer than the payload", longText},
        {"a size beyond the largest picture", payloadOf(headerRecord(tooLarge))},
        {"no rows", payloadOf(headerRecord(noPixels))},
        {"a number that is not finite", payloadOf(headerRecord(notFinite))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(readHeaderPayload(row.payload));
    }
    // A head whose tag byte is X and the rest zero must be refused even though its length is zero.
    const unsigned char unknownTag[recordHeadBytes] = {'X'};
    EXPECT_FALSE(readRecordHead(unknownTag));
}

// A terminal escape byte and a byte above 127 come back as backslash-x and two uppercase hex
// digits. The printable "[2J" between them stays as it is.
TEST(FitsMessage, TextIsPrintableWhateverTheHelperSent)
{
    image::FitsHeader h = everyKeyword();
    h.ctype1 = std::string("HPLN\x1b[2J\xEC");
    const auto got = readHeaderPayload(payloadOf(headerRecord(h)));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ctype1, "HPLN\\x1B[2J\\xEC");
}

} // namespace
