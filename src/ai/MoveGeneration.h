#pragma once
// The computer's move rules, literal form (the oracle of the fast generator).
//
// Only men move. A white man steps toward row 7 (-5, -4); a black man toward row 0 (+5, +4),
// stepping backward on a side (-5, -4) exactly when the forward step on that side is not free.
// A man captures in all four directions over an adjacent enemy piece onto the empty cell behind
// it and must go on while it can; only complete chains are moves. Capture is compulsory.
// Nothing is promoted. No operation changes the array it is given.
//
// List orders, which the search's tie-break depends on: simple moves are put at the front (so
// the last move of the highest-numbered man comes first); chains are appended depth first, by
// rising origin cell, and at every jump in the landing order +10, -10, +8, -8.
#include <list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/State.h"

namespace c3d::ai {

using MoveList = std::list<State>;
// Landing cell -> "the man can capture again from there", in insertion order.
using CaptureMap = std::vector<std::pair<int, bool>>;

class MoveGeneration {
public:
    // All simple moves of the side ("White", else Black); none when there is none.
    [[nodiscard]] static std::optional<MoveList> ListOfAllMoves(const Cells& iPawns,
                                                                std::string_view sPlayer);
    static void ListOfMovesForOnePawn(MoveList& returnedListOfMoves, const Cells& iPawns,
                                      int iMoveFrom);

    // All complete capture chains of the side; none when there is none.
    [[nodiscard]] static std::optional<MoveList> ListOfBeatingsForAllPawns(
        const Cells& iPawns, std::string_view sPlayer);
    // Extends the chain iMoves, whose last landing is iMoves[iPos], by every jump, and appends
    // every complete chain.
    static void ListOfBeatingsForOnePawn(MoveList& listOfBeatings, const Cells& iPawns,
                                         const std::vector<int>& iMoves, int iPos);

    [[nodiscard]] static std::optional<CaptureMap> GetBeatings(const Cells& iPawns, int iMoveFrom);
    // iPawn and iQueen are not used; bQueen true adds nothing.
    static void CheckBeatings(CaptureMap& returnedBeatings, const Cells& iPawns, int iMoveFrom,
                              int iPawn, int iQueen, int iEnemyPawn, int iEnemyQueen,
                              int iIndexChange1, int iIndexChange2, bool bQueen);
    [[nodiscard]] static bool IfNextBeatExist(const Cells& iPawns, int iMoveFrom);
    [[nodiscard]] static bool bCheckBeatings(const Cells& iPawns, int iMoveFrom, int iPawn,
                                             int iQueen, int iEnemyPawn, int iEnemyQueen,
                                             int iIndexChange1, int iIndexChange2);

    // The side's moves as the search sees them: the chains when any exists, else the simple
    // moves; none when the side cannot move.
    [[nodiscard]] static std::optional<MoveList> ListOfMoves(const Cells& iPawns,
                                                             std::string_view sPlayer);
};

}  // namespace c3d::ai
