#pragma once
// The wire layout of SyncingVars' state, apart from the component so that it can be tested and
// fuzzed alone.
//   whole state   s_playerColor (string), net_clickedQuadPosition (3 floats),
//                 net_activePawnPosition (3 floats)
//   change        the change-bit set (packed unsigned 32-bit), then for bit 1 s_playerColor,
//                 bit 2 net_clickedQuadPosition, bit 4 net_activePawnPosition, in that order
// A side is "White" or "Black"; any other text, an unknown change bit or a position that is no
// finite number makes the state malformed (the session drops it).
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "net/Wire.h"

namespace c3d::online {

inline constexpr std::uint32_t kBitPlayerColor = 1;
inline constexpr std::uint32_t kBitClickedQuad = 2;
inline constexpr std::uint32_t kBitActivePawn = 4;
inline constexpr std::uint32_t kAllBits = kBitPlayerColor | kBitClickedQuad | kBitActivePawn;

[[nodiscard]] bool IsSide(const std::string& text);

struct SyncingVarsValues {
    std::string playerColor = "White";
    glm::vec3 clickedQuad{0.0f};
    glm::vec3 activePawn{0.0f};
};

struct SyncingVarsChange {
    std::uint32_t bits = 0;
    std::optional<std::string> playerColor;
    std::optional<glm::vec3> clickedQuad;
    std::optional<glm::vec3> activePawn;
};

void WriteWholeState(net::NetWriter& w, const SyncingVarsValues& v);
// Writes the bits of `bits` that belong to the state and their values; returns whether any was
// set (the writer's "something changed").
bool WriteChange(net::NetWriter& w, std::uint32_t bits, const SyncingVarsValues& v);

// None when malformed; the reader then tells why (or the check that failed does).
[[nodiscard]] std::optional<SyncingVarsValues> ReadWholeState(net::NetReader& r);
[[nodiscard]] std::optional<SyncingVarsChange> ReadChange(net::NetReader& r);

}  // namespace c3d::online
