#include <iostream>
#include <memory>

#include "Commands.h"
#include "ToolOptions.h"
#include "ai/MoveGeneration.h"
#include "ai/PositionText.h"

namespace c3d::tools {
namespace {
struct MovesOptions {
    std::string position;
    std::string side;
};
}  // namespace

void addMovesCommand(CLI::App& app) {
    auto options = std::make_shared<MovesOptions>();
    CLI::App* command =
        app.add_subcommand("moves", "the side's moves in list order (chains when any capture exists)");
    addPositionOption(*command, options->position);
    addSideOption(*command, "--side", options->side, "side to move")->required();
    command->callback([options] {
        const auto list = ai::MoveGeneration::ListOfMoves(PositionOf(options->position), options->side);
        if (!list) return;
        for (const ai::State& move : *list) std::cout << ai::FormatMoveText(move.i_moves) << '\n';
    });
}

}  // namespace c3d::tools
