/*
 * Converts a position between its array of cell codes and four piece sets with one bit per cell. A
 * position taken through FromCells and back through ToCells returns with its padding restored and
 * any unknown code turned into an empty square.
 */
#include "ai/Bitboard.h"

namespace c3d::ai {

Bitboard Bitboard::FromCells(const Cells& cells) {
    Bitboard board;
    for (int i = 0; i < kCellCount; ++i) {
        switch (cells[static_cast<std::size_t>(i)]) {
            case Constants::WhitePawnNumber: board.whiteMen |= CellBit(i); break;
            case Constants::WhiteQueenNumber: board.whiteQueens |= CellBit(i); break;
            case Constants::BlackPawnNumber: board.blackMen |= CellBit(i); break;
            case Constants::BlackQueenNumber: board.blackQueens |= CellBit(i); break;
            default: break;
        }
    }
    // A piece code found on cell 8, 17 or 26 is dropped here, because the step and jump tests
    // count on padding never holding a piece.
    board.whiteMen &= kPlayableCells;
    board.whiteQueens &= kPlayableCells;
    board.blackMen &= kPlayableCells;
    board.blackQueens &= kPlayableCells;
    return board;
}

Cells Bitboard::ToCells() const {
    Cells cells(kCellCount, Constants::Empty);
    for (int i = 0; i < kCellCount; ++i) {
        // Padding is settled first; a cell found in none of the sets keeps the Empty it was filled
        // with.
        if (!InTable(i)) cells[static_cast<std::size_t>(i)] = Constants::Padding;
        else if (HasCell(whiteMen, i)) cells[static_cast<std::size_t>(i)] = Constants::WhitePawnNumber;
        else if (HasCell(whiteQueens, i)) cells[static_cast<std::size_t>(i)] = Constants::WhiteQueenNumber;
        else if (HasCell(blackMen, i)) cells[static_cast<std::size_t>(i)] = Constants::BlackPawnNumber;
        else if (HasCell(blackQueens, i)) cells[static_cast<std::size_t>(i)] = Constants::BlackQueenNumber;
    }
    return cells;
}

}  // namespace c3d::ai
