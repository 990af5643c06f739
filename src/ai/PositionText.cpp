/*
 * Converts positions to and from text, and moves to text. Parsing and formatting both walk the 32
 * playing squares and find each one's cell through CellOfPlayingSquare, so they agree on which
 * cells are padding. A text that cannot be parsed comes back as an error message with the cells
 * unset.
 */
#include "ai/PositionText.h"

namespace c3d::ai {
namespace {

constexpr int kPlayingSquares = 32;

int CodeOfChar(char c) {
    switch (c) {
        case '.': return Constants::Empty;
        case 'w': return Constants::WhitePawnNumber;
        case 'W': return Constants::WhiteQueenNumber;
        case 'b': return Constants::BlackPawnNumber;
        case 'B': return Constants::BlackQueenNumber;
        default: return -2;
    }
}

char CharOfCode(int code) {
    switch (code) {
        case Constants::WhitePawnNumber: return 'w';
        case Constants::WhiteQueenNumber: return 'W';
        case Constants::BlackPawnNumber: return 'b';
        case Constants::BlackQueenNumber: return 'B';
        default: return '.';
    }
}

// Adds one for each padding cell passed: 7 stays 7, 8 becomes 8 + 1 = 9 and 31 becomes 31 + 3 =
// 34.
int CellOfPlayingSquare(int k) { return k + k / 8; }

}  // namespace

ParsedPosition ParsePositionText(std::string_view text) {
    Cells cells(kCellCount, Constants::Empty);
    cells[8] = cells[17] = cells[26] = Constants::Padding;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '/') continue;
        const int code = CodeOfChar(c);
        if (code == -2) {
            return {std::nullopt, "unexpected character '" + std::string(1, c) + "' at offset " +
                                      std::to_string(i) + " (use . w W b B)"};
        }
        // Checked before the write, so a 33rd square, which would map to cell 32 + 4 = 36, is
        // refused instead of stored.
        if (count == kPlayingSquares) {
            return {std::nullopt, "more than 32 squares"};
        }
        cells[static_cast<std::size_t>(CellOfPlayingSquare(count))] = code;
        ++count;
    }
    if (count != kPlayingSquares) {
        return {std::nullopt, "expected 32 squares, got " + std::to_string(count)};
    }
    return {std::move(cells), {}};
}

std::string FormatPositionText(const Cells& cells) {
    std::string text;
    for (int k = 0; k < kPlayingSquares; ++k) {
        text += CharOfCode(cells[static_cast<std::size_t>(CellOfPlayingSquare(k))]);
    }
    return text;
}

std::string FormatMoveText(std::span<const int> moveCells) {
    std::string text;
    for (int cell : moveCells) {
        // Without a -1 the whole span is written; a leading -1 gives an empty text.
        if (cell == -1) break;
        if (!text.empty()) text += '-';
        text += std::to_string(cell);
    }
    return text;
}

}  // namespace c3d::ai
