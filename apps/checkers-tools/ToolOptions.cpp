/*
 * Shared option definitions and conversions for the subcommands. Validators reject malformed text
 * while the command line is parsed, which lets PositionOf and ResolvePosition parse the same text
 * again later and dereference the result unchecked.
 */
#include "ToolOptions.h"

#include <cstdio>

#include "ai/PositionText.h"
#include "comforts/Fen.h"

namespace c3d::tools {

CLI::Option* addPositionOption(CLI::App& command, std::string& text) {
    // A validator returns its complaint, and an empty string means the value is accepted.
    const CLI::Validator wellFormed(
        [](std::string& value) { return ai::ParsePositionText(value).error; }, "POSITION");
    return command
        .add_option("--position", text,
                    "32 squares in cell order: . empty, w/W white man/queen, b/B black man/queen")
        ->required()
        ->check(wellFormed);
}

void addPositionOrFenOptions(CLI::App& command, PositionInput& input) {
    const CLI::Validator wellFormed(
        [](std::string& value) { return ai::ParsePositionText(value).error; }, "POSITION");
    const CLI::Validator fenWellFormed(
        [](std::string& value) {
            const comforts::ParsedFen parsed = comforts::ParseFen(value);
            if (parsed.setup) return std::string();
            // The offset counts from zero and the message from one, so a fault at offset 0 is
            // reported as character 1.
            return "bad FEN at character " + std::to_string(parsed.error.offset + 1) + ": " + parsed.error.message;
        },
        "FEN");
    CLI::App* group = command.add_option_group("position", "the position: --position or --fen");
    group->add_option("--position", input.position,
                      "32 squares in cell order: . empty, w/W white man/queen, b/B black man/queen")
        ->check(wellFormed);
    group->add_option("--fen", input.fen, "FEN of 8 x 8 checkers, e.g. W:W21,22,K30:B1,2 (names the side to move)")
        ->check(fenWellFormed);
    // Exactly one of the two must be given; neither or both is a parse error.
    group->require_option(1);
}

ai::Cells ResolvePosition(const PositionInput& input, std::string& side) {
    if (!input.fen.empty()) {
        const comforts::BoardSetup setup = *comforts::ParseFen(input.fen).setup;
        // An explicit --side wins over the FEN: with W:... and --side Black, side stays Black.
        if (side.empty()) side = std::string(ai::SideText(setup.toMove));
        return setup.cells;
    }
    // Position text carries no side to move, so it can't be optional here. The option group cannot
    // express this, hence the check at run time.
    if (side.empty()) throw CLI::RequiredError("--side (needed with --position)");
    return PositionOf(input.position);
}

CLI::Option* addSideOption(CLI::App& command, const std::string& name, std::string& side,
                           const std::string& description) {
    // The match is case-sensitive. The option is returned so that a caller can add required(), as
    // eval does for --viewer.
    return command.add_option(name, side, description)->check(CLI::IsMember({"White", "Black"}));
}

CLI::Option* addDepthOption(CLI::App& command, int& depth) {
    return command.add_option("--depth", depth, "search depth in plies")
        ->check(CLI::Range(0, kMaxDepth));
}

// Needs text that already passed the validator or is known to be well formed; dereferencing the
// cells of a failed parse is undefined.
ai::Cells PositionOf(const std::string& text) { return *ai::ParsePositionText(text).cells; }

std::string FormatValue(float value) {
    char buffer[32];
    // Nine significant digits are enough to tell any two floats apart, so 0.1f prints as
    // 0.100000001. The longest results, such as -1.17549435e-38, fit the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

}  // namespace c3d::tools
