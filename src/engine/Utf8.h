#pragma once
// Whether bytes from outside (a network message, a request body) are well-formed UTF-8: no
// overlong forms, no surrogates, nothing above U+10FFFF, no sequence cut off at the end.
// Header-only, so the wire format's library and the matchmaker use it without the engine's
// link dependencies.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

[[nodiscard]] inline bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80u) {
            ++i;
            continue;
        } else if ((c & 0xE0u) == 0xC0u) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0u) == 0xE0u) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8u) == 0xF0u) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        constexpr std::uint32_t kSmallest[] = {0, 0x80u, 0x800u, 0x10000u};
        if (cp < kSmallest[extra] || cp > 0x10FFFFu || (cp >= 0xD800u && cp <= 0xDFFFu)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace engine
