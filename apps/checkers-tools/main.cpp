// checkers-tools: the computer opponent from the command line (move lists, static values,
// searches, the search benchmark). See docs/checkers-tools.md.
#include <iostream>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "engine/QuotedText.h"

int main(int argc, char** argv) {
    CLI::App app{"Checkers 3D analysis tools"};
    app.require_subcommand(1);
    // The parser's messages repeat the values it refused: keep those short and printable.
    const std::vector<std::string_view> inputs = engine::CommandLineInputs(argc, argv);
    app.failure_message([&inputs](const CLI::App* failed, const CLI::Error& e) {
        return engine::SafeMessage(CLI::FailureMessage::simple(failed, e), inputs);
    });
    c3d::tools::addMovesCommand(app);
    c3d::tools::addEvalCommand(app);
    c3d::tools::addSearchCommand(app);
    c3d::tools::addBenchCommand(app);
    c3d::tools::addChartCommand(app);
    c3d::tools::addPdnCommand(app);
#ifdef C3D_TOOLS_HAVE_TRIALS
    c3d::tools::addTrialsCommand(app);
#endif
#ifdef C3D_TOOLS_HAVE_ADVISOR
    c3d::tools::addAdvisorCommand(app);
#endif
    try {
        app.parse(argc, argv);  // the chosen subcommand runs in its callback
    } catch (const CLI::RuntimeError& e) {
        // A command that ran and failed chose its own code (1: it failed, 2: bad input).
        if (std::string_view(e.what()) != "Runtime error") std::cerr << e.what() << '\n';
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help, or what is wrong
        return code == 0 ? 0 : 2;
    }
    return 0;
}
