#pragma once
// The trials' results counted by pair of depths: how many games each (White depth, Black
// depth) pair played and how they ended.
#include <map>
#include <span>
#include <utility>

#include "modes/ResultsFile.h"

namespace c3d::modes {

struct PairTally {
    int games = 0;
    int whiteWins = 0;
    int blackWins = 0;
    int draws = 0;
    [[nodiscard]] double share(int count) const { return games == 0 ? 0.0 : double(count) / games; }
};

struct ResultsTable {
    std::map<std::pair<int, int>, PairTally> pairs;  // key: (White depth, Black depth)
    int games = 0;
    // The depth ranges that occur (min > max when there are no games).
    int minWhite = 1, maxWhite = 0, minBlack = 1, maxBlack = 0;

    [[nodiscard]] const PairTally* find(int deepWhite, int deepBlack) const {
        const auto it = pairs.find({deepWhite, deepBlack});
        return it == pairs.end() ? nullptr : &it->second;
    }
};

[[nodiscard]] ResultsTable Tally(std::span<const GameResult> games);

}  // namespace c3d::modes
