/*
 * Builds one side's legal moves as a list of resulting tables, each paired with its move array,
 * trying captures first and simple steps only when there are none. Captures are found recursively:
 * every jump comes with a flag telling whether the man can jump again from its landing, and that
 * flag decides whether the chain goes deeper or is stored. No state is kept between calls; each
 * jump is played on a fresh copy of the table, so sibling branches cannot disturb one another.
 */
#include "ai/MoveGeneration.h"

namespace c3d::ai {
namespace {

constexpr int kChainLength = 15;

int At(const Cells& cells, int i) { return cells[static_cast<std::size_t>(i)]; }

// The range test must come first: callers pass cell ± 4 or 5 unchecked, and At would turn a
// negative index into a huge one.
bool IsFree(const Cells& iPawns, int cell) {
    return InTable(cell) && At(iPawns, cell) == Constants::Empty;
}

void AddSimpleMove(MoveList& list, const Cells& iPawns, int from, int to) {
    list.emplace_front(CopyAndUpdateTable(iPawns, from, to), std::vector<int>{from, to});
}

// The jump over iMoveFrom + change/2 onto iMoveFrom + change exists.
bool JumpExists(const Cells& iPawns, int iMoveFrom, int change, int iEnemyPawn, int iEnemyQueen) {
    const int landing = iMoveFrom + change;
    if (!InTable(landing)) return false;
    // The midpoint lies between two valid indices, so it needs no range test of its own. From 20
    // with change -8 the landing is 12 and the jumped cell 16.
    const int jumped = At(iPawns, iMoveFrom + change / 2);
    return (jumped == iEnemyPawn || jumped == iEnemyQueen) && At(iPawns, landing) == Constants::Empty;
}

}  // namespace

std::optional<MoveList> MoveGeneration::ListOfAllMoves(const Cells& iPawns,
                                                       std::string_view sPlayer) {
    // The match is exact: any text other than "White", even "white", selects Black.
    const int man = sPlayer == "White" ? Constants::WhitePawnNumber : Constants::BlackPawnNumber;
    MoveList list;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (At(iPawns, cell) == man) ListOfMovesForOnePawn(list, iPawns, cell);
    }
    if (list.empty()) return std::nullopt;
    return list;
}

void MoveGeneration::ListOfMovesForOnePawn(MoveList& returnedListOfMoves, const Cells& iPawns,
                                           int iMoveFrom) {
    const int piece = At(iPawns, iMoveFrom);
    if (piece == Constants::BlackPawnNumber) {
        // The two diagonals are decided separately. For a man on 20 with 25 taken and 15 free the
        // step to 15 is added; with both free only 25 is. A forward cell off the table counts as
        // not free too.
        if (IsFree(iPawns, iMoveFrom + 5)) {
            AddSimpleMove(returnedListOfMoves, iPawns, iMoveFrom, iMoveFrom + 5);
        } else if (IsFree(iPawns, iMoveFrom - 5)) {
            AddSimpleMove(returnedListOfMoves, iPawns, iMoveFrom, iMoveFrom - 5);
        }
        if (IsFree(iPawns, iMoveFrom + 4)) {
            AddSimpleMove(returnedListOfMoves, iPawns, iMoveFrom, iMoveFrom + 4);
        } else if (IsFree(iPawns, iMoveFrom - 4)) {
            AddSimpleMove(returnedListOfMoves, iPawns, iMoveFrom, iMoveFrom - 4);
        }
    } else if (piece == Constants::WhitePawnNumber) {
        if (IsFree(iPawns, iMoveFrom - 5)) {
            AddSimpleMove(returnedListOfMoves, iPawns, iMoveFrom, iMoveFrom - 5);
        }
        if (IsFree(iPawns, iMoveFrom - 4)) {
            AddSimpleMove(returnedListOfMoves, iPawns, iMoveFrom, iMoveFrom - 4);
        }
    }
}

std::optional<MoveList> MoveGeneration::ListOfBeatingsForAllPawns(const Cells& iPawns,
                                                                  std::string_view sPlayer) {
    const bool white = sPlayer == "White";
    const int man = white ? Constants::WhitePawnNumber : Constants::BlackPawnNumber;
    const int queen = white ? Constants::WhiteQueenNumber : Constants::BlackQueenNumber;
    MoveList list;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const int code = At(iPawns, cell);
        if (code != man && code != queen) continue;
        // Unused cells stay -1, marking the end of the chain. Twelve jumps at most fill 13 of the
        // 15 cells, so writing at pos + 1 stays in bounds.
        std::vector<int> moves(kChainLength, -1);
        moves[0] = cell;
        // A queen passes the filter above but adds nothing, as GetBeatings yields jumps for men
        // only.
        ListOfBeatingsForOnePawn(list, iPawns, moves, 0);
    }
    if (list.empty()) return std::nullopt;
    return list;
}

void MoveGeneration::ListOfBeatingsForOnePawn(MoveList& listOfBeatings, const Cells& iPawns,
                                              const std::vector<int>& iMoves, int iPos) {
    const auto pos = static_cast<std::size_t>(iPos);
    const std::optional<CaptureMap> beatings = GetBeatings(iPawns, iMoves[pos]);
    if (!beatings) return;
    for (const auto& [landing, further] : *beatings) {
        // Each landing needs its own copy of the array, or cells written by one branch would show
        // up in the next.
        std::vector<int> m = iMoves;  // CopyTable of the move array
        m[pos + 1] = landing;
        Cells p = CopyTable(iPawns);
        UpdateTable(p, m[pos], landing);
        // The flag and the recursive call's GetBeatings must agree on what a jump is. If the flag
        // were true with no jump to follow, the call would return at once and the chain would be
        // lost.
        if (further) {
            ListOfBeatingsForOnePawn(listOfBeatings, p, m, iPos + 1);
        } else {
            listOfBeatings.emplace_back(std::move(p), std::move(m));
        }
    }
}

std::optional<CaptureMap> MoveGeneration::GetBeatings(const Cells& iPawns, int iMoveFrom) {
    CaptureMap map;
    const int piece = At(iPawns, iMoveFrom);
    if (piece == Constants::WhitePawnNumber) {
        CheckBeatings(map, iPawns, iMoveFrom, 1, 2, 3, 4, 10, 8, false);
    } else if (piece == Constants::BlackPawnNumber) {
        CheckBeatings(map, iPawns, iMoveFrom, 3, 4, 1, 2, 10, 8, false);
    }
    if (map.empty()) return std::nullopt;
    return map;
}

void MoveGeneration::CheckBeatings(CaptureMap& returnedBeatings, const Cells& iPawns,
                                   int iMoveFrom, int /*iPawn*/, int /*iQueen*/, int iEnemyPawn,
                                   int iEnemyQueen, int iIndexChange1, int iIndexChange2,
                                   bool bQueen) {
    if (bQueen) return;
    for (int change : {iIndexChange1, -iIndexChange1, iIndexChange2, -iIndexChange2}) {
        if (!JumpExists(iPawns, iMoveFrom, change, iEnemyPawn, iEnemyQueen)) continue;
        const int landing = iMoveFrom + change;
        Cells t = CopyTable(iPawns);
        UpdateTable(t, iMoveFrom, landing);
        // The test runs on the table after the jump. In iPawns the landing cell is still empty, so
        // the answer would be false and every chain would end after one jump.
        returnedBeatings.emplace_back(landing, IfNextBeatExist(t, landing));
    }
}

bool MoveGeneration::IfNextBeatExist(const Cells& iPawns, int iMoveFrom) {
    const int piece = At(iPawns, iMoveFrom);
    if (piece == 1 || piece == 2) return bCheckBeatings(iPawns, iMoveFrom, 1, 2, 3, 4, 10, 8);
    if (piece == 3 || piece == 4) return bCheckBeatings(iPawns, iMoveFrom, 3, 4, 1, 2, 10, 8);
    return false;
}

bool MoveGeneration::bCheckBeatings(const Cells& iPawns, int iMoveFrom, int /*iPawn*/,
                                    int /*iQueen*/, int iEnemyPawn, int iEnemyQueen,
                                    int iIndexChange1, int iIndexChange2) {
    // One jump is enough for the answer, so the order of directions matters only in CheckBeatings,
    // where it sets the list order.
    for (int change : {iIndexChange1, -iIndexChange1, iIndexChange2, -iIndexChange2}) {
        if (JumpExists(iPawns, iMoveFrom, change, iEnemyPawn, iEnemyQueen)) return true;
    }
    return false;
}

std::optional<MoveList> MoveGeneration::ListOfMoves(const Cells& iPawns, std::string_view sPlayer) {
    std::optional<MoveList> children = ListOfBeatingsForAllPawns(iPawns, sPlayer);
    // An empty optional means no capture exists, and only then are simple steps generated; this is
    // what makes capture compulsory.
    if (!children) children = ListOfAllMoves(iPawns, sPlayer);
    return children;
}

}  // namespace c3d::ai
