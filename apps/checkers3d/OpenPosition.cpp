#include "OpenPosition.h"

#include <fstream>
#include <iterator>

#include "ai/PositionText.h"
#include "comforts/Fen.h"
#include "comforts/Pdn.h"
#include "comforts/PdnReplay.h"
#include "comforts/PlayRules.h"
#include "engine/QuotedText.h"
#include "engine/SceneRegistry.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneSlots.h"
#include "scenes/StartPositions.h"

namespace c3d::app {

namespace {

constexpr std::size_t kMaxPdnBytes = 16u << 20;  // far above any game record

OpenPositionResult Failed(std::string why) { return {std::nullopt, std::move(why), {}}; }

}  // namespace

OpenPositionResult OpenPosition(engine::SceneRegistry& registry, const std::string& fen, const std::string& pdnFile,
                                std::optional<int> sceneSlot) {
    comforts::TurnState state;
    std::string opened;
    if (!fen.empty()) {
        const comforts::ParsedFen parsed = comforts::ParseFen(fen);
        if (!parsed.setup)
            return Failed("--fen: bad FEN at character " + std::to_string(parsed.error.offset + 1) + ": " +
                          parsed.error.message);
        state = {parsed.setup->cells, parsed.setup->toMove};
        opened = "the position " + comforts::FormatFen(*parsed.setup);
    } else {
        const std::string shown = engine::Quoted(pdnFile, engine::kQuotedLimit, '\'');
        std::ifstream in(pdnFile, std::ios::binary);
        if (!in) return Failed("--pdn: cannot read " + shown);
        std::string text;
        text.reserve(4096);
        std::istreambuf_iterator<char> it(in), end;
        for (; it != end && text.size() <= kMaxPdnBytes; ++it) text.push_back(*it);
        if (text.size() > kMaxPdnBytes) return Failed("--pdn: " + shown + " is larger than 16 MiB; no game record is");
        const comforts::PdnFile file = comforts::ParsePdn(text);
        if (file.error) return Failed(file.error->Format(pdnFile));
        const comforts::PdnReplay replay = comforts::ReplayPdnGame(file.games.front());
        if (!replay.game) return Failed(replay.error->Format(pdnFile));
        const comforts::ReplayedGame& game = *replay.game;
        state = game.moves.empty() ? comforts::TurnState{game.start.cells, game.start.toMove} : game.moves.back().after;
        if (state.kept) comforts::DeclineKeptTurn(state);
        opened = "the end of the game in " + shown + " (" + std::to_string(game.moves.size()) + " moves" +
                 (file.games.size() > 1 ? ", the first of its " + std::to_string(file.games.size()) + " games" : "") + ")";
    }
    const int slot = sceneSlot.value_or(scenes::kLocal);
    const std::string why = scenes::RegisterWithPosition(registry, slot, scenes::PiecesOfCells(state.cells),
                                                         std::string(ai::SideText(state.toMove)));
    if (!why.empty()) return Failed(std::string(fen.empty() ? "--pdn" : "--fen") + ": --scene must name a checkers game (" + why + ")");
    opened += ", " + std::string(ai::SideText(state.toMove)) + " to move";
    return {slot, {}, std::move(opened)};
}

}  // namespace c3d::app
