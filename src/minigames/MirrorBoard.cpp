/*
 * Turns a mirror board into one line of text and back; both directions walk the rows from the top,
 * so Parse rebuilds an equal board from what ToString wrote.
 */
#include "minigames/MirrorBoard.h"

namespace c3d::minigames {

std::string MirrorBoard::ToString() const {
    std::string out;
    out.reserve(kCells + kRows);
    for (int r = 0; r < kRows; ++r) {
        if (r > 0) out += '/';
        for (int c = 0; c < kColumns; ++c) {
            const Mycell cell = at(r, c);
            out += cell == Mycell::Orange ? 'O' : cell == Mycell::Yellow ? 'Y' : '.';
        }
    }
    return out;
}

bool MirrorBoard::Parse(const std::string& text, MirrorBoard& out) {
    MirrorBoard board;
    int row = 0;
    int column = 0;
    for (const char ch : text) {
        if (ch == '/') {
            if (column != kColumns) return false;
            ++row;
            column = 0;
            continue;
        }
        // Stops a 15th cell in a row and any cell after row 8, which set() would write into the
        // wrong slot or past the array.
        if (row >= kRows || column >= kColumns) return false;
        Mycell cell = Mycell::Barren;
        if (ch == 'O') cell = Mycell::Orange;
        else if (ch == 'Y') cell = Mycell::Yellow;
        else if (ch != '.') return false;
        board.set(row, column++, cell);
    }
    // A trailing '/' arrives here with row 9 and column 0 and is refused.
    if (row != kRows - 1 || column != kColumns) return false;
    out = board;
    return true;
}

}  // namespace c3d::minigames
