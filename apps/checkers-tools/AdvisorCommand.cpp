// advisor: four-in-a-row's move advisor from the command line. From an empty game, each listed
// column is one frame step with a tap whose pick ray starts at x = column + 0.5 — the winner
// check first, then the drop — exactly as the scene runs it, the advisor searching in the frame;
// every debug line the game writes is printed in order.
#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "minigames/GameController.h"

namespace c3d::tools {
namespace {

constexpr int kMaxAdvisorDepth = 10;

struct AdvisorOptions {
    std::string columns;
    int depth = minigames::GameController::maxDepth;
    bool literal = false;
};

// "3,4,-1": whole numbers (32-bit) separated by commas; nothing else.
std::string ParseColumns(const std::string& text, std::vector<int>* out) {
    if (text.empty()) return "give at least one column, e.g. --columns 3,4,3";
    std::vector<int> columns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || ec != std::errc() || end != word.data() + word.size())
            return "'" + word + "' is not a whole number (columns are comma-separated, e.g. 3,4,3)";
        columns.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out) *out = std::move(columns);
    return {};
}

// Prints each line's text as the game wrote it.
class PrintSink final : public engine::LogSink {
public:
    void write(const engine::LogLine& line) override { std::cout << line.text << '\n'; }
};

void RunAdvisor(const AdvisorOptions& options) {
    std::vector<int> columns;
    (void)ParseColumns(options.columns, &columns);
    engine::Engine engine;
    auto& controller = engine.scene().CreateObject("GameController").AddComponent<minigames::GameController>();
    using Run = minigames::GameController::AdvisorRun;
    controller.advisorRun = options.literal ? Run::InFrameLiteral : Run::InFrameFast;
    controller.advisorDepth = options.depth;
    engine.Frame(0.02f);  // the first frame: both boards are made
    const auto sink = std::make_shared<PrintSink>();
    engine::Log::AddSink(sink);
    for (const int column : columns) {
        engine::Ray tap;
        tap.origin = {static_cast<float>(static_cast<double>(column) + 0.5), 4.5f, -10.0f};
        tap.direction = {0.0f, 0.0f, 1.0f};
        controller.FrameStep(&tap);
    }
    std::cout.flush();
    engine::Log::RemoveSink(sink.get());
}

}  // namespace

void addAdvisorCommand(CLI::App& app) {
    auto options = std::make_shared<AdvisorOptions>();
    CLI::App* command = app.add_subcommand(
        "advisor", "four-in-a-row: drop disks in the given columns and print the advisor's debug lines");
    command->add_option("--columns", options->columns, "columns tapped one after another, e.g. 3,4,3")
        ->required()
        ->check([](const std::string& text) { return ParseColumns(text, nullptr); });
    command->add_option("--depth", options->depth, "the advisor's search depth (default 7)")
        ->check(CLI::Range(0, kMaxAdvisorDepth));
    command->add_flag("--literal", options->literal, "search with the literal minimax instead of the fast one");
    command->callback([options] { RunAdvisor(*options); });
}

}  // namespace c3d::tools
