/*
 * Runs one search on a position and prints the root moves with their values, followed by the move
 * picked. The callback first settles the side, then sets the viewer and the random seed, which are
 * shared state outside the AI object, and only then calls Analyse.
 */
#include <cstdint>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "ToolOptions.h"
#include "ai/AI.h"
#include "ai/Evaluation.h"
#include "ai/PositionText.h"
#include "engine/Random.h"

namespace c3d::tools {
namespace {
struct SearchOptions {
    PositionInput position;
    std::string side;
    std::string viewer;
    int depth = 0;
    bool literal = false;
    std::uint64_t seed = 1;
};
}  // namespace

void addSearchCommand(CLI::App& app) {
    auto options = std::make_shared<SearchOptions>();
    CLI::App* command = app.add_subcommand(
        "search", "every root child with its value, then the chosen move (or none)");
    addPositionOrFenOptions(*command, options->position);
    addSideOption(*command, "--side", options->side, "side to move (default with --fen: the FEN's)");
    addDepthOption(*command, options->depth)->required();
    addSideOption(*command, "--viewer", options->viewer, "side values are seen from (default: --side)");
    command->add_flag("--literal", options->literal, "use the literal search instead of the fast one");
    addSeedOption(*command, "--seed", options->seed, "seed of the tie-break draws (default 1)");
    command->callback([options] {
        std::string side = options->side;
        const ai::Cells cells = ResolvePosition(options->position, side);
        // Has to follow ResolvePosition: with --fen and no --side or --viewer, side is empty until
        // that call fills it.
        ai::Evaluation::s_viewer = options->viewer.empty() ? side : options->viewer;
        // Seeding before the search makes the tie-break draws repeatable for a given --seed.
        engine::Random::Seed(options->seed);
        ai::AI ai;
        ai.SetLiteralSearch(options->literal);
        const ai::SearchReport report =
            ai.Analyse(cells, side, options->depth);
        // Without a chosen move the output is the single word none, and no child lines are
        // printed.
        if (!report.chosen) {
            std::cout << "none\n";
            return;
        }
        for (const ai::RootChild& child : report.children) {
            std::cout << ai::FormatMoveText(child.i_moves) << ' ' << FormatValue(child.value) << '\n';
        }
        // chosen is an index into children, not a move, so it is valid only for this report.
        std::cout << "chosen " << ai::FormatMoveText(report.children[*report.chosen].i_moves) << '\n';
    });
}

}  // namespace c3d::tools
