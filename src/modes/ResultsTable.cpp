/*
 * Counts games by depth pair in one pass and widens the range of depths as it goes. An empty span
 * gives the default table, with min above max.
 */
#include "modes/ResultsTable.h"

#include <algorithm>

namespace c3d::modes {

ResultsTable Tally(std::span<const GameResult> games) {
    ResultsTable table;
    for (const GameResult& g : games) {
        // Creates a zeroed entry on a pair's first game; pairs without games get none, so find
        // returns null for them.
        PairTally& t = table.pairs[{g.deepWhite, g.deepBlack}];
        ++t.games;
        switch (g.outcome()) {
            case Outcome::WhiteWins: ++t.whiteWins; break;
            case Outcome::BlackWins: ++t.blackWins; break;
            case Outcome::Draw: ++t.draws; break;
        }
        // The first game replaces the default range, whose minimum of 1 would otherwise stay below
        // the real depths.
        if (table.games++ == 0) {
            table.minWhite = table.maxWhite = g.deepWhite;
            table.minBlack = table.maxBlack = g.deepBlack;
        } else {
            table.minWhite = std::min(table.minWhite, g.deepWhite);
            table.maxWhite = std::max(table.maxWhite, g.deepWhite);
            table.minBlack = std::min(table.minBlack, g.deepBlack);
            table.maxBlack = std::max(table.maxBlack, g.deepBlack);
        }
    }
    return table;
}

}  // namespace c3d::modes
