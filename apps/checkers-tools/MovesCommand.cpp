/*
 * Lists the legal moves of one side, one per line, for a position given as text or as FEN.
 * ResolvePosition settles both the cells and the side, and the move generator then works from that
 * pair.
 */
#include <iostream>
#include <memory>

#include "Commands.h"
#include "ToolOptions.h"
#include "ai/MoveGeneration.h"
#include "ai/PositionText.h"

namespace c3d::tools {
namespace {
struct MovesOptions {
    PositionInput position;
    std::string side;
};
}  // namespace

void addMovesCommand(CLI::App& app) {
    auto options = std::make_shared<MovesOptions>();
    CLI::App* command =
        app.add_subcommand("moves", "the side's moves in list order (chains when any capture exists)");
    addPositionOrFenOptions(*command, options->position);
    addSideOption(*command, "--side", options->side, "side to move (default with --fen: the FEN's)");
    command->callback([options] {
        // A copy, because ResolvePosition fills it from the FEN when --side was left out; it has
        // to run before the side is used.
        std::string side = options->side;
        const ai::Cells cells = ResolvePosition(options->position, side);
        const auto list = ai::MoveGeneration::ListOfMoves(cells, side);
        if (!list) return;
        for (const ai::State& move : *list) std::cout << ai::FormatMoveText(move.i_moves) << '\n';
    });
}

}  // namespace c3d::tools
