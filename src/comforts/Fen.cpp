/*
 * Reads and writes the text form of a checkers position. ParseFen runs a FenReader, which moves
 * one cursor forward through the text: the side to move, then two colour lists, then an optional
 * full stop. ReadList writes pieces straight into the shared cells, and the first error ends the
 * parse and drops the half-filled setup. FormatFen goes the other way with one AppendList call per
 * colour.
 */
#include "comforts/Fen.h"

#include <cctype>

#include "comforts/SquareNumbers.h"

namespace c3d::comforts {

namespace {

using ai::Constants;

// Cells 8, 17 and 26 hold padding and belong to no square. All others start as Empty, which is the
// value ReadList tests to see whether a square is still free.
ai::Cells EmptyCells() {
    ai::Cells cells(ai::kCellCount, Constants::Empty);
    cells[8] = cells[17] = cells[26] = Constants::Padding;
    return cells;
}

int& CodeRef(ai::Cells& cells, int number) { return cells[static_cast<std::size_t>(CellOfNumber(number))]; }

class FenReader {
public:
    explicit FenReader(std::string_view text) : text_(text) {}

    ParsedFen Read() {
        BoardSetup setup{EmptyCells(), ai::Side::White};
        SkipBlanks();
        // The offset is saved before Next moves the cursor, so the error points at the wrong
        // character and not at the one after it.
        const std::size_t sideAt = at_;
        const char side = Next();
        if (side == 'W') setup.toMove = ai::Side::White;
        else if (side == 'B') setup.toMove = ai::Side::Black;
        else return Fail(sideAt, "the side to move must be W or B");
        // Index 0 is white and 1 is black. Two rounds that refuse a repeated colour mean that both
        // lists must be present, in either order.
        bool seen[2] = {false, false};
        for (int list = 0; list < 2; ++list) {
            SkipBlanks();
            if (Peek() != ':') return Fail(at_, list == 0 ? "expected ':' after the side to move" : "expected ':' and the second list");
            ++at_;
            SkipBlanks();
            const std::size_t colourAt = at_;
            const char colour = Next();
            if (colour != 'W' && colour != 'B') return Fail(colourAt, "a list must start with W or B");
            const int index = colour == 'W' ? 0 : 1;
            if (seen[index]) return Fail(colourAt, std::string("the ") + (index == 0 ? "white" : "black") + " list comes twice");
            seen[index] = true;
            if (auto error = ReadList(setup.cells, index == 0)) return {std::nullopt, *error};
        }
        SkipBlanks();
        if (Peek() == '.') ++at_;
        SkipBlanks();
        // This compares positions instead of testing Peek for '\0', so a zero character inside the
        // text is reported and not taken for the end.
        if (at_ < text_.size()) return Fail(at_, "unexpected text after the two lists");
        return {std::move(setup), {}};
    }

private:
    ParsedFen Fail(std::size_t offset, std::string message) const { return {std::nullopt, {offset, std::move(message)}}; }
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    // At the end of the text this returns '\0' and leaves the cursor alone, so callers need no
    // length check of their own.
    char Next() { return at_ < text_.size() ? text_[at_++] : '\0'; }
    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }

    std::optional<int> Number() {
        // The cast matters for outside text: std::isdigit is undefined for negative values, which
        // a plain char may hold.
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) return std::nullopt;
        int value = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (Next() - '0');
            // The cap keeps a long run of digits from overflowing while still consuming it all:
            // 99999 goes 9, 99, 999, 1000, 1000.
            if (value > 1000) value = 1000;  // far outside 1..32; keeps the number small
        }
        return value;
    }

    std::optional<FenError> ReadList(ai::Cells& cells, bool white) {
        SkipBlanks();
        if (Peek() == ':' || Peek() == '\0' || Peek() == '.') return std::nullopt;  // an empty list
        for (;;) {
            SkipBlanks();
            const std::size_t itemAt = at_;
            // A K applies to the whole item, so "K1-3" places three queens. Blanks are skipped
            // before and after an item but not inside it, so "K 30" is an error.
            const bool king = Peek() == 'K';
            if (king) ++at_;
            const auto first = Number();
            if (!first) return FenError{at_, "expected a square number"};
            int last = *first;
            if (Peek() == '-') {
                ++at_;
                const auto end = Number();
                if (!end) return FenError{at_, "expected the square that ends the range"};
                last = *end;
                if (last < *first) return FenError{itemAt, "the range runs backwards"};
            }
            for (int n = *first; n <= last; ++n) {
                // The number is checked before it is used as an index. An oversized range such as
                // 30-1000 therefore stops at 33.
                if (!IsSquareNumber(n)) return FenError{itemAt, "unknown square " + std::to_string(n) + " (squares are 1 to 32)"};
                int& cell = CodeRef(cells, n);
                // Both lists fill the same cells, so this also catches a square given to both
                // colours: "W:W5:B5" fails at the second 5.
                if (cell != Constants::Empty) return FenError{itemAt, "square " + std::to_string(n) + " is given twice"};
                if (white) cell = king ? Constants::WhiteQueenNumber : Constants::WhitePawnNumber;
                else cell = king ? Constants::BlackQueenNumber : Constants::BlackPawnNumber;
            }
            SkipBlanks();
            if (Peek() != ',') return std::nullopt;
            // After a comma the loop demands another item, so a trailing comma is an error.
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

void AppendList(std::string& out, const ai::Cells& cells, int man, int queen) {
    bool first = true;
    for (int n = 1; n <= kSquareCount; ++n) {
        const int code = cells[static_cast<std::size_t>(CellOfNumber(n))];
        if (code != man && code != queen) continue;
        if (!first) out += ',';
        first = false;
        if (code == queen) out += 'K';
        out += std::to_string(n);
    }
}

}  // namespace

BoardSetup StartSetup(ai::Side toMove) {
    BoardSetup setup{EmptyCells(), toMove};
    // Squares 13 to 20 stay empty between the two sides.
    for (int n = 1; n <= 12; ++n) CodeRef(setup.cells, n) = Constants::BlackPawnNumber;
    for (int n = 21; n <= 32; ++n) CodeRef(setup.cells, n) = Constants::WhitePawnNumber;
    return setup;
}

ParsedFen ParseFen(std::string_view text) { return FenReader(text).Read(); }

// White's list is always written first, whatever order was read: "B:B1:W32" comes back as
// "B:W32:B1".
std::string FormatFen(const BoardSetup& setup) {
    std::string out = setup.toMove == ai::Side::White ? "W:W" : "B:W";
    AppendList(out, setup.cells, Constants::WhitePawnNumber, Constants::WhiteQueenNumber);
    out += ":B";
    AppendList(out, setup.cells, Constants::BlackPawnNumber, Constants::BlackQueenNumber);
    return out;
}

}  // namespace c3d::comforts
