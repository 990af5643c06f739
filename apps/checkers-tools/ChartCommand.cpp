// checkers-tools chart FILE --out chart.png: the trials' results as a heatmap picture.
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>

#include "Commands.h"
#include "modes/ResultsChart.h"
#include "modes/ResultsFile.h"
#include "modes/ResultsTable.h"

namespace c3d::tools {
namespace {

struct ChartOptions {
    std::string file;
    std::string out;
    std::string title;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "checkers-tools chart: " << message << '\n';
    throw CLI::RuntimeError(2);
}

}  // namespace

void addChartCommand(CLI::App& app) {
    auto options = std::make_shared<ChartOptions>();
    CLI::App* command = app.add_subcommand(
        "chart", "heatmaps of White's and Black's win rates and the draw rate by pair of depths");
    command->add_option("FILE", options->file, "a results file (wyniki.csv)")->required();
    command->add_option("--out", options->out, "the PNG to write")->required();
    command->add_option("--title", options->title, "title above the chart (default: from FILE)");
    command->callback([options] {
        std::ifstream in(options->file, std::ios::binary);
        if (!in) fail("cannot read \"" + options->file + "\"");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) fail("cannot read \"" + options->file + "\"");

        auto parsed = modes::ParseResults(text);
        if (const auto* error = std::get_if<modes::ResultsParseError>(&parsed))
            fail(options->file + ":" + std::to_string(error->line) + ": " + error->reason);
        const auto& games = std::get<std::vector<modes::GameResult>>(parsed);
        const modes::ResultsTable table = modes::Tally(games);

        const std::string title =
            options->title.empty()
                ? "Computer against computer: " + std::to_string(table.games) + " games (" + options->file + ")"
                : options->title;
        auto error = modes::WriteResultsChart(table, title, options->out);
        modes::ReleaseChartFonts();
        if (error) fail(*error);
        std::cout << "wrote " << options->out << ": " << table.games << " games, "
                  << table.pairs.size() << " pairs of depths\n";
    });
}

}  // namespace c3d::tools
