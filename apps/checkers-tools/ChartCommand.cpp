// checkers-tools chart FILE --out chart.png: the trials' results as a heatmap picture.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <variant>

#include "Commands.h"
#include "engine/QuotedText.h"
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

// Exit codes: 2 the input cannot be used (missing, not a results file, --out names it), 1 the
// picture cannot be written.
constexpr int kBadInput = 2;
constexpr int kCannotWrite = 1;

// Prints the message, then throws so that the exit code leaves the callback with the exception.
// Because it never returns, callers may use the checked value on the following line without an
// else branch.
[[noreturn]] void fail(const std::string& message, int code) {
    std::cerr << "checkers-tools chart: " << message << '\n';
    throw CLI::RuntimeError(code);
}

// Why the picture cannot go to `out`, before anything is drawn; empty when it may.
std::string RefuseOutput(const std::filesystem::path& out, const std::filesystem::path& input) {
    // The error_code overload keeps a failed lookup from throwing. A path that does not exist yet
    // is neither a folder nor an existing file, so it passes both tests and is accepted.
    std::error_code ec;
    const auto status = std::filesystem::status(out, ec);
    if (std::filesystem::is_directory(status))
        return "cannot write " + engine::QuotedPath(out) + ": it is a folder (give the PNG's file name)";
    // Compares the files themselves, not their spelling, so ./wyniki.csv or a link to the input is
    // caught too. The existence test comes first because equivalent reports an error for a missing
    // file, and ec is read only after the call has set it.
    if (std::filesystem::exists(status) && std::filesystem::equivalent(out, input, ec) && !ec)
        return "--out " + engine::QuotedPath(out) + " is the results file itself; it would be overwritten";
    return {};
}

}  // namespace

void addChartCommand(CLI::App& app) {
    // Held by shared_ptr and captured by value: the parser fills these strings and runs the
    // callback after this function has returned.
    auto options = std::make_shared<ChartOptions>();
    CLI::App* command = app.add_subcommand(
        "chart", "heatmaps of White's and Black's win rates and the draw rate by pair of depths");
    command->add_option("FILE", options->file, "a results file (wyniki.csv)")->required();
    command->add_option("--out", options->out, "the PNG to write")->required();
    command->add_option("--title", options->title, "title above the chart (default: from FILE)");
    command->callback([options] {
        const std::filesystem::path input = options->file;
        const std::string name = engine::QuotedPath(input);
        modes::FileText read = modes::ReadResultsFile(input);
        if (!read.text) fail(read.error, kBadInput);
        // The exit code is chosen from the wording: a refusal that starts with "--out" gives 2,
        // any other gives 1. Changing how RefuseOutput begins its messages therefore changes the
        // exit code.
        if (const std::string refused = RefuseOutput(options->out, input); !refused.empty())
            fail(refused, refused.rfind("--out", 0) == 0 ? kBadInput : kCannotWrite);

        auto parsed = modes::ParseResults(*read.text);
        if (const auto* error = std::get_if<modes::ResultsParseError>(&parsed))
            fail(engine::Printable(options->file, 4096) + ":" + std::to_string(error->line) + ": " + error->reason,
                 kBadInput);
        // A reference into parsed, which has to outlive it. The get cannot throw here, since the
        // error alternative has already left through fail.
        const auto& games = std::get<std::vector<modes::GameResult>>(parsed);
        const modes::ResultsTable table = modes::Tally(games);

        const std::string title =
            options->title.empty()
                ? "Computer against computer: " + std::to_string(table.games) + " games (" +
                      engine::Printable(options->file, engine::kQuotedLimit) + ")"
                : options->title;
        // Asked before drawing so that a table unfit for a chart counts as bad input (2), while a
        // failure of the drawing or writing below gives 1.
        if (const auto problem = modes::CannotDraw(table)) fail(name + ": " + *problem, kBadInput);
        auto error = modes::WriteResultsChart(table, title, options->out);
        // Comes before the error test because fail throws and would skip the release.
        modes::ReleaseChartFonts();
        if (error) fail(*error, kCannotWrite);
        std::cout << "wrote " << options->out << ": " << table.games << " games, "
                  << table.pairs.size() << " pairs of depths\n";
    });
}

}  // namespace c3d::tools
