/*
 * Maps board squares to cells of the compact position and back, and plays moves on that position.
 * Both mappings go through a playing-square number 0..31 that ignores padding. UpdateTable changes
 * the table it is given, while CopyAndUpdateTable leaves its source untouched.
 */
#include "ai/CompactPosition.h"

#include <cstdlib>

namespace c3d::ai {

int CellOfSquare(int column, int row) {
    if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return -1;
    if ((column + row) % 2 != 0) return -1;
    const int playing = (kGridSize - 1 - row) * 4 + column / 2;  // 0..31, padding skipped
    // One is added for each padding cell passed: square (1, 5) has playing number 8 and becomes
    // cell 9.
    return playing + playing / 8;
}

glm::vec2 ConvertToVector2(int iMove) {
    if (!InTable(iMove)) return {-1.0f, -1.0f};
    const int playing = iMove - iMove / 9;  // padding cells sit at 9k + 8
    const int row = kGridSize - 1 - playing / 4;
    // Odd rows have their playing squares on odd columns: cell 9 gives playing number 8, so row 5
    // and column 1.
    const int column = 2 * (playing % 4) + (row % 2);
    return {static_cast<float>(column), static_cast<float>(row)};
}

std::optional<std::vector<glm::vec2>> ConvertToVector2List(std::span<const int> iMoves) {
    assert(iMoves.size() >= 2 && "a move array holds at least a from and a to cell");
    if (iMoves[1] == -1) return std::nullopt;
    std::vector<glm::vec2> squares;
    for (std::size_t i = 0; iMoves[i] != -1 && i + 1 < iMoves.size(); ++i) {
        if (iMoves[i + 1] == -1) break;
        // An inner cell is written twice, as the end of one pair and the start of the next: [9,
        // 19, 29, -1] gives 9->19, 19->29.
        squares.push_back(ConvertToVector2(iMoves[i]));
        squares.push_back(ConvertToVector2(iMoves[i + 1]));
    }
    return squares;
}

Cells CopyTable(const Cells& iCopyFrom) { return Cells(iCopyFrom); }

void UpdateTable(Cells& table, int iMoveFrom, int iMoveOn) {
    const auto from = static_cast<std::size_t>(iMoveFrom);
    const auto on = static_cast<std::size_t>(iMoveOn);
    table[on] = table[from];
    table[from] = Constants::Empty;
    // A single step changes the index by 4 or 5 and the shortest jump by 8, so below 8 nothing
    // lies between.
    if (std::abs(iMoveFrom - iMoveOn) < 8) return;

    const glm::vec2 a = ConvertToVector2(iMoveFrom);
    const glm::vec2 b = ConvertToVector2(iMoveOn);
    // The squares decide the direction because the index difference can be ambiguous: 20 is five
    // steps of 4 from cell 3 to 23, but four steps of 5 from cell 0 to 20.
    int direction = 0;
    if (b.x < a.x && b.y < a.y) direction = 4;
    else if (b.x < a.x && b.y > a.y) direction = -5;
    else if (b.x > a.x && b.y < a.y) direction = 5;
    else if (b.x > a.x && b.y > a.y) direction = -4;
    assert(direction != 0 && "UpdateTable takes only moves along a diagonal");
    if (direction == 0) return;

    // Going from 9 to 19 clears only cell 14.
    for (int c = iMoveFrom + direction; InTable(c) && c != iMoveOn; c += direction) {
        table[static_cast<std::size_t>(c)] = Constants::Empty;
    }
}

Cells CopyAndUpdateTable(const Cells& iCopyFrom, int iMoveFrom, int iMoveOn) {
    Cells copy = CopyTable(iCopyFrom);
    UpdateTable(copy, iMoveFrom, iMoveOn);
    return copy;
}

int CellCodeForName(std::string_view name) {
    if (name == "WhitePawn") return Constants::WhitePawnNumber;
    if (name == "WhiteQueen") return Constants::WhiteQueenNumber;
    if (name == "BlackPawn") return Constants::BlackPawnNumber;
    if (name == "BlackQueen") return Constants::BlackQueenNumber;
    return Constants::Empty;
}

}  // namespace c3d::ai
