/*
 * Computes SHA-256 through Nettle, with the Nettle context kept behind a pointer so that callers
 * never see the library's type.
 */
#include "sha256.h"

#include <nettle/sha2.h>

namespace image {

// Holds Nettle's context, which add() updates and hex() finishes.
struct Sha256::State {
    sha256_ctx context;
};

Sha256::Sha256()
    : state_(std::make_unique<State>())
{
    sha256_init(&state_->context);
}

Sha256::~Sha256() = default;

void Sha256::add(const unsigned char* bytes, std::size_t size) { sha256_update(&state_->context, size, bytes); }

std::string Sha256::hex()
{
    unsigned char digest[SHA256_DIGEST_SIZE];
    sha256_digest(&state_->context, SHA256_DIGEST_SIZE, digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * SHA256_DIGEST_SIZE);
    for (unsigned char byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

} // namespace image
