#include "ToolOptions.h"

#include <cstdio>

#include "ai/PositionText.h"

namespace c3d::tools {

CLI::Option* addPositionOption(CLI::App& command, std::string& text) {
    const CLI::Validator wellFormed(
        [](std::string& value) { return ai::ParsePositionText(value).error; }, "POSITION");
    return command
        .add_option("--position", text,
                    "32 squares in cell order: . empty, w/W white man/queen, b/B black man/queen")
        ->required()
        ->check(wellFormed);
}

CLI::Option* addSideOption(CLI::App& command, const std::string& name, std::string& side,
                           const std::string& description) {
    return command.add_option(name, side, description)->check(CLI::IsMember({"White", "Black"}));
}

CLI::Option* addDepthOption(CLI::App& command, int& depth) {
    return command.add_option("--depth", depth, "search depth in plies")
        ->check(CLI::Range(0, kMaxDepth));
}

ai::Cells PositionOf(const std::string& text) { return *ai::ParsePositionText(text).cells; }

std::string FormatValue(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

}  // namespace c3d::tools
