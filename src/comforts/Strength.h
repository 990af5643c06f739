#pragma once
// The computer's strength and its pause, as the player chooses them in the settings.
//
// Strength is a search depth: Easy 2, Medium 4, Hard 6 (the default: the depth the game has
// always played), Expert 8. The pause is how long the computer "thinks" before its move shows:
// one second (the default), a short pause, or none (the move shows as soon as the search ends).
// Both live in the settings store under keys of their own; a stored value that is not one of the
// choices reads as the default.
#include <array>
#include <string_view>

#include "engine/SettingsStore.h"

namespace c3d::comforts {

inline constexpr const char* kStrengthKey = "strength";      // integer: the search depth
inline constexpr const char* kPauseKey = "computerPause";    // float: seconds

struct StrengthChoice {
    std::string_view name;
    int depth;
};
inline constexpr std::array<StrengthChoice, 4> kStrengths = {{
    {"Easy", 2}, {"Medium", 4}, {"Hard", 6}, {"Expert", 8},
}};
inline constexpr int kDefaultDepth = 6;

struct PauseChoice {
    std::string_view name;
    float seconds;
};
inline constexpr std::array<PauseChoice, 3> kPauses = {{
    {"1 second", 1.0f}, {"Short", 0.25f}, {"None", 0.0f},
}};
inline constexpr float kDefaultPause = 1.0f;

[[nodiscard]] constexpr bool IsStrengthDepth(int depth) {
    for (const StrengthChoice& s : kStrengths)
        if (s.depth == depth) return true;
    return false;
}
[[nodiscard]] constexpr std::string_view StrengthName(int depth) {
    for (const StrengthChoice& s : kStrengths)
        if (s.depth == depth) return s.name;
    return "Custom";
}
[[nodiscard]] inline int StoredDepth(const engine::SettingsStore& store) {
    const int depth = store.GetInt(kStrengthKey, kDefaultDepth);
    return IsStrengthDepth(depth) ? depth : kDefaultDepth;
}
[[nodiscard]] inline float StoredPause(const engine::SettingsStore& store) {
    const float seconds = store.GetFloat(kPauseKey, kDefaultPause);
    for (const PauseChoice& p : kPauses)
        if (p.seconds == seconds) return seconds;
    return kDefaultPause;
}

}  // namespace c3d::comforts
