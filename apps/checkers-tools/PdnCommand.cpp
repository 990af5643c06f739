// checkers-tools pdn FILE: replays the games of a PDN file on this game's rules and prints every
// move with the position text after it.
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "Commands.h"
#include "ai/PositionText.h"
#include "comforts/Pdn.h"
#include "comforts/PdnReplay.h"

namespace c3d::tools {
namespace {

// Far beyond any collection of games; keeps a wrong file from filling the memory.
constexpr std::streamoff kMaxFileBytes = 64 * 1024 * 1024;

struct PdnOptions {
    std::string file;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "checkers-tools pdn: " << message << '\n';
    throw CLI::RuntimeError(2);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) fail("cannot read \"" + path + "\"");
    if (in.tellg() > kMaxFileBytes) fail("\"" + path + "\" is larger than 64 MiB; it is not a PDN file");
    in.seekg(0);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) fail("cannot read \"" + path + "\"");
    return text;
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
        if (file.error) fail(file.error->Format(options->file));
        // Every game is checked before anything is printed, so a bad file prints only its error.
        std::vector<comforts::ReplayedGame> games;
        for (const comforts::PdnGame& game : file.games) {
            comforts::PdnReplay replay = comforts::ReplayPdnGame(game);
            if (!replay.game) fail(replay.error->Format(options->file));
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
