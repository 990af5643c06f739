/*
 * Prints the static value of one position without searching any moves. The option checks run
 * during parsing, so the callback can build the State directly, count its value for the viewer and
 * print the result.
 */
#include <iostream>
#include <memory>

#include "Commands.h"
#include "ToolOptions.h"
#include "ai/State.h"

namespace c3d::tools {
namespace {
struct EvalOptions {
    std::string position;
    std::string viewer;
};
}  // namespace

void addEvalCommand(CLI::App& app) {
    auto options = std::make_shared<EvalOptions>();
    CLI::App* command = app.add_subcommand("eval", "the static value seen from the viewer");
    addPositionOption(*command, options->position);
    addSideOption(*command, "--viewer", options->viewer, "side the value is seen from")->required();
    command->callback([options] {
        ai::State state(PositionOf(options->position));
        // The option accepts just "White" and "Black", so false here means Black.
        state.CountValue(options->viewer == "White");
        std::cout << FormatValue(state.GetValue()) << '\n';
    });
}

}  // namespace c3d::tools
