/*
 * Turns a parsed game into its start and the state after each move, carrying one TurnState through
 * PlayMove. The first bad tag or unplayable move ends the replay with its place in the text, and
 * the moves before it are dropped.
 */
#include "comforts/PdnReplay.h"

#include "engine/QuotedText.h"

namespace c3d::comforts {

SetupOrError BoardSetupOf(const PdnGame& game) {
    if (const PdnTag* type = game.Tag("GameType")) {
        const std::string& v = type->value;
        // The comma keeps "210" out, while "21" and "21," with more behind it pass. A game without
        // the tag is accepted.
        const bool checkers = v == "21" || v.rfind("21,", 0) == 0;
        if (!checkers)
            return {std::nullopt, PdnError{type->valueAt, "bad tag: GameType " + engine::Quoted(v) + " is not 8 x 8 checkers (21)"}};
    }
    const PdnTag* fen = game.Tag("FEN");
    if (!fen) return {StartSetup(ai::Side::Black), std::nullopt};
    ParsedFen parsed = ParseFen(fen->value);
    if (!parsed.setup) {
        SourcePosition at = fen->valueAt;
        // A value stays on one line, so adding the offset is enough: column 7 and offset 2 give
        // column 9.
        at.column += static_cast<int>(parsed.error.offset);
        return {std::nullopt, PdnError{at, "bad FEN: " + parsed.error.message}};
    }
    return {std::move(parsed.setup), std::nullopt};
}

PdnReplay ReplayPdnGame(const PdnGame& game) {
    SetupOrError setup = BoardSetupOf(game);
    if (!setup.setup) return {std::nullopt, setup.error};
    ReplayedGame out;
    out.start = *setup.setup;
    TurnState state{out.start.cells, out.start.toMove};
    for (const PdnMove& m : game.moves) {
        PlayedMove played = PlayMove(state, m.move, QueenMoves::LikeMen);
        if (!played.legal) return {std::nullopt, PdnError{m.at, played.why}};
        out.moves.push_back(ReplayedMove{std::move(played), state, m.at});
    }
    return {std::move(out), std::nullopt};
}

}  // namespace c3d::comforts
