// checkers-tools pdn FILE: replays the games of a PDN file on this game's rules and prints every
// move with the position text after it.
#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
#include "ai/PositionText.h"
#include "comforts/Pdn.h"
#include "comforts/PdnReplay.h"
#include "engine/QuotedText.h"
#include "engine/RegularFileText.h"

namespace c3d::tools {
namespace {

// Far beyond any collection of games; keeps a wrong file from filling the memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

struct PdnOptions {
    std::string file;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "checkers-tools pdn: " << message << '\n';
    throw CLI::RuntimeError(2);
}

std::string ReadFile(const std::string& path) {
    engine::RegularFileText read = engine::ReadRegularFile(path, kMaxFileBytes, "a PDN file");
    if (!read.text) fail(read.error);
    return std::move(*read.text);
}

}  // namespace

void addPdnCommand(CLI::App& app) {
    auto options = std::make_shared<PdnOptions>();
    CLI::App* command = app.add_subcommand(
        "pdn", "replay the games of a PDN file: every move with the position text after it");
    command->add_option("FILE", options->file, "a PDN file")->required();
    command->callback([options] {
        const std::string text = ReadFile(options->file);
        const comforts::PdnFile file = comforts::ParsePdn(text);
        // The file's name as given, escaped (it named a file that opened, so it is not long).
        const std::string name = engine::Printable(options->file, 4096);
        if (file.error) fail(file.error->Format(name));
        // Every game is checked before anything is printed, so a bad file prints only its error.
        std::vector<comforts::ReplayedGame> games;
        for (const comforts::PdnGame& game : file.games) {
            comforts::PdnReplay replay = comforts::ReplayPdnGame(game);
            if (!replay.game) fail(replay.error->Format(name));
            games.push_back(std::move(*replay.game));
        }
        for (std::size_t g = 0; g < games.size(); ++g) {
            const comforts::ReplayedGame& game = games[g];
            if (g > 0) std::cout << '\n';
            std::cout << "start " << ai::SideText(game.start.toMove) << ' '
                      << ai::FormatPositionText(game.start.cells) << '\n';
            for (const comforts::ReplayedMove& m : game.moves) {
                std::cout << ai::SideText(m.played.side) << ' ' << comforts::FormatMove(m.played.move) << ' '
                          << ai::FormatPositionText(m.after.cells) << '\n';
            }
        }
    });
}

}  // namespace c3d::tools
