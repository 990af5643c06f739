/*
 * Makes random tokens, hashes them and compares the hashes. The same token gives the same hash, so
 * a stored hash can be checked against a token presented later.
 */
#include "matchmaker/Tokens.h"

#include <openssl/evp.h>

#include <array>
#include <random>

namespace matchmaker {

namespace {
constexpr char kHex[] = "0123456789abcdef";
}

std::string NewToken() {
    std::random_device device;
    std::string out;
    out.reserve(32);
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t word = device();
        // Lowest four bits first: 0x1234ABCD becomes "dcba4321".
        for (int k = 0; k < 8; ++k) out += kHex[(word >> (4 * k)) & 0xFu];
    }
    return out;
}

std::string HashToken(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string out;
    out.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xFu];
    }
    return out;
}

bool SameHash(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differing bits pile up in diff with no early exit; the size check above keeps b[i] in range.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace matchmaker
