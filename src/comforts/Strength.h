#pragma once
// The computer's strength and its pause, as the player chooses them in the settings.
//
// Strength is a search depth: Easy 2, Medium 4, Hard 6 (the default: the depth the game has
// always played), Expert 8. The pause is how long the computer "thinks" before its move shows:
// one second (the default), a short pause, or none (the move shows as soon as the search ends).
// Both live in the settings store under keys of their own, as the index of the choice in the
// lists below (the settings screen's choice rows keep their value that way); an index out of
// range wraps round, as the settings screen shows it.
#include <array>
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"

namespace c3d::comforts {

inline constexpr const char* kStrengthKey = "strength";      // integer: index into kStrengths
inline constexpr const char* kPauseKey = "computerPause";    // integer: index into kPauses

struct StrengthChoice {
    std::string_view name;
    int depth;
};
inline constexpr std::array<StrengthChoice, 4> kStrengths = {{
    {"Easy", 2}, {"Medium", 4}, {"Hard", 6}, {"Expert", 8},
}};
inline constexpr int kDefaultStrength = 2;  // Hard
inline constexpr int kDefaultDepth = kStrengths[kDefaultStrength].depth;

struct PauseChoice {
    std::string_view name;
    float seconds;
};
inline constexpr std::array<PauseChoice, 3> kPauses = {{
    {"1 second", 1.0f}, {"Short", 0.25f}, {"None", 0.0f},
}};
inline constexpr int kDefaultPauseChoice = 0;
inline constexpr float kDefaultPause = kPauses[kDefaultPauseChoice].seconds;

[[nodiscard]] constexpr std::size_t WrappedIndex(int index, std::size_t count) {
    const int n = static_cast<int>(count);
    return static_cast<std::size_t>(((index % n) + n) % n);
}

// The depths a game may play at: the strengths above, and the challenge levels' own depths
// (1 to 6), which are none of the strengths.
inline constexpr int kMinGameDepth = 1;
inline constexpr int kMaxGameDepth = 12;
[[nodiscard]] constexpr bool IsGameDepth(int depth) { return depth >= kMinGameDepth && depth <= kMaxGameDepth; }

// "Hard" for depth 6; a depth that is none of the strengths (a level's) is "depth 3".
[[nodiscard]] inline std::string StrengthName(int depth) {
    for (const StrengthChoice& s : kStrengths)
        if (s.depth == depth) return std::string(s.name);
    return "depth " + std::to_string(depth);
}
[[nodiscard]] inline int StoredDepth(const engine::SettingsStore& store) {
    return kStrengths[WrappedIndex(store.GetInt(kStrengthKey, kDefaultStrength), kStrengths.size())].depth;
}
[[nodiscard]] inline float StoredPause(const engine::SettingsStore& store) {
    return kPauses[WrappedIndex(store.GetInt(kPauseKey, kDefaultPauseChoice), kPauses.size())].seconds;
}

}  // namespace c3d::comforts
