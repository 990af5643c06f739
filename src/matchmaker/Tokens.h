#pragma once
// Room and seat tokens: random, shown to their owner once, kept only as a SHA-256 hash so that a
// store that leaks (a Redis dump, a memory image) gives away no token.
#include <string>
#include <string_view>

namespace matchmaker {

// 128 random bits as 32 hex digits, from the system's entropy source.
[[nodiscard]] std::string NewToken();
// SHA-256 of the token as 64 hex digits.
[[nodiscard]] std::string HashToken(std::string_view token);
// Compares two hashes in time that does not depend on where they differ.
[[nodiscard]] bool SameHash(std::string_view a, std::string_view b);

}  // namespace matchmaker
