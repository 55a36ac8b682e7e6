#pragma once

// The SHA-256 of a stream of bytes, added in parts.
//
// Given:      the bytes, in as many calls of add() as suit the caller (a
//             picture of a gigabyte is hashed in parts with a look at its
//             cancellation between them).
// Returned:   hex(): 64 lower-case hexadecimal digits (FIPS 180-4).
// Notes:      Nettle's implementation, which uses the processor's SHA
//             instructions where it has them. hex() ends the stream: add
//             nothing after it.

#include <cstddef>
#include <memory>
#include <string>

namespace image {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const unsigned char* bytes, std::size_t size);
    std::string hex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace image
