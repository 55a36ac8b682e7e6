// The SHA-256 against FIPS 180-4's example messages, whole and in parts
// that cross the 64-byte blocks.

#include "sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Feeds the message to one hash in pieces of at most part bytes, the last one shorter. With part
// 63, the 56-byte two-block message goes in one add. An empty message makes no add at all before
// hex().
std::string hashInParts(const std::string& message, std::size_t part)
{
    image::Sha256 hash;
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    for (std::size_t at = 0; at < message.size(); at += part)
        hash.add(bytes + at, std::min(part, message.size() - at));
    return hash.hex();
}

TEST(Sha256Test, FipsExamplesWholeAndInParts)
{
    struct Row {
        const char* name;
        std::string message;
        const char* digest;
    };
    const std::vector<Row> rows = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"one block", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Pieces of 63 bytes straddle a 64-byte block boundary nearly every time, and pieces of 2^20
    // take each message whole. Byte-by-byte feeding is skipped for the million-byte message.
    for (const Row& row : rows)
        for (std::size_t part : {std::size_t(1), std::size_t(63), std::size_t(1) << 20}) {
            if (part == 1 && row.message.size() > 1000)
                continue;
            EXPECT_EQ(hashInParts(row.message, part), row.digest) << row.name << ", parts of " << part;
        }
}

} // namespace
