#pragma once
// The trials' schedule in the settings store: 25 games for every pair of depths, White's depth
// running 3..7 for each Black depth 3..7 (625 games), kept in three integer keys:
//   "i_deep_white"  White's depth of the current pair
//   "i_deep_black"  Black's depth of the current pair (8 once the series is over)
//   "long"          games started with the current pair
// Every start of the trials scene counts one game; the 26th start of a pair moves on.
//
// The three keys always change together, in one transaction of the store: a process killed
// while a start is being counted leaves the schedule as it was before that start or after it,
// never in between (a pair change half done would replay or skip a whole pair).
#include <optional>
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"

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

// The three keys as the store holds them (an absent key reads 0).
struct ScheduleKeys {
    int deepWhite = 0;
    int deepBlack = 0;
    int started = 0;  // "long"
    friend bool operator==(const ScheduleKeys&, const ScheduleKeys&) = default;
};

struct TrialStart {
    int deepWhite = 0;
    int deepBlack = 0;
    // Empty when the start was stored; otherwise why not (the store is then unchanged and the
    // game must not be played: its place in the series was not taken).
    std::string storeError;

    [[nodiscard]] bool seriesOver() const { return deepBlack == kSeriesOverDepth; }
    [[nodiscard]] bool stored() const { return storeError.empty(); }
};

[[nodiscard]] ScheduleKeys ReadSchedule(const engine::SettingsStore& store);

// The keys after one more start, by the set-up's rules in their order: with White's depth 0 it
// becomes 3, else after 25 games of a pair White's depth rises (up to 7); with Black's depth 0
// it becomes 3, else after 25 games with White at 7, White goes back to 3 and Black's depth
// rises; then the start is counted in "long".
[[nodiscard]] ScheduleKeys AdvanceSchedule(ScheduleKeys keys);

// The set-up that every start of the trials scene performs on the store: moves to the next pair
// when the current one has had its 25 games, counts this start in "long" (all in one write),
// and returns the depths this game plays (Black's depth 8: the series is over, no game is
// played). When the store cannot take the write, storeError says why and nothing changed.
[[nodiscard]] TrialStart StartNextTrial(engine::SettingsStore& store);

// The series position as the store holds it, without changing anything: the 1-based number of
// the game last started (0 before the first start), counting 25 per pair; none when the keys
// hold something the schedule never writes (a depth outside 3..8, "long" outside 0..25).
[[nodiscard]] std::optional<int> GamesStarted(const engine::SettingsStore& store);
[[nodiscard]] std::optional<int> GamesStarted(const ScheduleKeys& keys);

// The keys of the store after exactly `games` starts of a fresh series (0..625); GamesStarted
// of them gives `games` back.
[[nodiscard]] ScheduleKeys KeysAfter(int games);

// The depths game number `game` (0-based, 0..624) of the series plays.
struct DepthPair {
    int deepWhite = 0;
    int deepBlack = 0;
    friend bool operator==(const DepthPair&, const DepthPair&) = default;
};
[[nodiscard]] DepthPair PairOfGame(int game);

// Stores `keys` in one write.
engine::WriteResult WriteSchedule(engine::SettingsStore& store, const ScheduleKeys& keys);

}  // namespace c3d::modes
