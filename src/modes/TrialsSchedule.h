#pragma once
// The trials' schedule in the settings store: 25 games for every pair of depths, White's depth
// running 3..7 for each Black depth 3..7 (625 games), kept in three integer keys:
//   "i_deep_white"  White's depth of the current pair
//   "i_deep_black"  Black's depth of the current pair (8 once the series is over)
//   "long"          games started with the current pair
// Every start of the trials scene counts one game; the 26th start of a pair moves on.
#include <optional>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace c3d::modes {

inline constexpr std::string_view kKeyDeepWhite = "i_deep_white";
inline constexpr std::string_view kKeyDeepBlack = "i_deep_black";
inline constexpr std::string_view kKeyLong = "long";

inline constexpr int kFirstDepth = 3;
inline constexpr int kLastDepth = 7;
inline constexpr int kGamesPerPair = 25;
inline constexpr int kDepthsPerSide = kLastDepth - kFirstDepth + 1;
inline constexpr int kSeriesGames = kDepthsPerSide * kDepthsPerSide * kGamesPerPair;  // 625
inline constexpr int kSeriesOverDepth = kLastDepth + 1;  // Black's depth after the last pair

struct TrialStart {
    int deepWhite = 0;
    int deepBlack = 0;
    [[nodiscard]] bool seriesOver() const { return deepBlack == kSeriesOverDepth; }
};

// The set-up that every start of the trials scene performs on the store: moves to the next pair
// when the current one has had its 25 games, counts this start in "long", and returns the depths
// this game plays (Black's depth 8: the series is over, no game is played).
TrialStart StartNextTrial(engine::SettingsStore& store);

// The series position as the store holds it, without changing anything: the 1-based number of
// the game last started (0 before the first start), counting 25 per pair; none when the keys
// hold something the schedule never writes (a depth outside 3..8, "long" outside 0..25).
[[nodiscard]] std::optional<int> GamesStarted(const engine::SettingsStore& store);

}  // namespace c3d::modes
