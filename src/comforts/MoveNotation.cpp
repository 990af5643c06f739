/*
 * Writes a move as square numbers joined by - or x, and reads that form back. ParseMove checks the
 * form and the range of the squares, not whether a board allows the move; its result holds either
 * a move or the reason for refusing.
 */
#include "comforts/MoveNotation.h"

#include <cctype>

#include "comforts/SquareNumbers.h"
#include "engine/QuotedText.h"

namespace c3d::comforts {

std::string FormatMove(const MoveText& move) {
    std::string out;
    for (std::size_t i = 0; i < move.squares.size(); ++i) {
        if (i > 0) out += move.capture ? 'x' : '-';
        out += std::to_string(move.squares[i]);
    }
    return out;
}

ParsedMove ParseMove(std::string_view text) {
    auto fail = [&](std::string why) { return ParsedMove{std::nullopt, std::move(why)}; };
    // The text comes from a file (a PDN game, a journal): repeated short and escaped.
    const std::string shown = engine::Quoted(text, engine::kQuotedLimit, '\'');
    MoveText move;
    std::size_t i = 0;
    char separator = 0;
    for (;;) {
        // This also catches a separator at the end: after "22-" the loop comes back here with no
        // text left.
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return fail(shown + " is not a move (squares joined by - or x)");
        int n = 0;
        std::size_t digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Only three digits are added up, so n cannot overflow however long the run is; the
            // count goes on.
            if (++digits <= 3) n = n * 10 + (text[i] - '0');
            ++i;
        }
        // The digit count matters too: "007" gives n = 7 but is refused.
        if (!IsSquareNumber(n) || digits > 2)
            return fail("unknown square " + std::string(digits > 3 ? "beyond 999" : std::to_string(n)) +
                        " (squares are 1 to 32)");
        move.squares.push_back(n);
        if (i == text.size()) break;
        const char s = text[i++];
        if (s != '-' && s != 'x')
            return fail(shown + " is not a move (squares joined by - or x)");
        if (separator && s != separator) return fail(shown + " mixes - and x");
        separator = s;
    }
    if (move.squares.size() < 2) return fail(shown + " names only one square");
    // "22-18-15" is refused, while a capture may have several landings.
    if (separator == '-' && move.squares.size() != 2)
        return fail(shown + ": a step goes from one square to the next");
    move.capture = separator == 'x';
    return ParsedMove{std::move(move), {}};
}

}  // namespace c3d::comforts
