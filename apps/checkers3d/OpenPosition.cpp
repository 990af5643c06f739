/*
 * Opens a game from a FEN or from a PDN file, after one shared check that the slot is registered
 * and holds a checkers play scene. A FEN becomes a piece list that is registered on the slot. A
 * PDN is read, parsed and replayed, then turned into a journal and left with RequestResume, so
 * this path does not register the scene again. Failures return through Failed, which leaves the
 * slot empty; that is how a caller tells them from success.
 */
#include "OpenPosition.h"


#include "ai/PositionText.h"
#include "comforts/Fen.h"
#include "comforts/Journal.h"
#include "comforts/Pdn.h"
#include "comforts/PdnReplay.h"
#include "comforts/PlayRules.h"
#include "engine/QuotedText.h"
#include "engine/RegularFileText.h"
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
                                std::optional<int> sceneSlot, int depth) {
    const int slot = sceneSlot.value_or(scenes::kLocal);
    // An empty fen is what selects the PDN branch, here and below. If both were given, the FEN
    // would be used and pdnFile ignored.
    const char* option = fen.empty() ? "--pdn" : "--fen";
    const engine::SceneEntry* entry = registry.Get(slot);
    if (!entry || !scenes::IsCheckersPlaySlot(slot))
        return Failed(std::string(option) + ": --scene must name a checkers game (slot " + std::to_string(slot) +
                      " holds no checkers play scene)");
    comforts::TurnState state;
    std::string opened;
    if (!fen.empty()) {
        const comforts::ParsedFen parsed = comforts::ParseFen(fen);
        // The parser's offset counts from 0 and the message from 1: a fault at offset 0 is
        // reported as character 1.
        if (!parsed.setup)
            return Failed("--fen: bad FEN at character " + std::to_string(parsed.error.offset + 1) + ": " +
                          parsed.error.message);
        state = {parsed.setup->cells, parsed.setup->toMove};
        opened = "the position " + comforts::FormatFen(*parsed.setup);
    } else {
        // Only the scenes with a move list take a record's moves: the game for two and the game
        // against the computer.
        if (slot != scenes::kLocal && slot != scenes::kAI)
            return Failed("--pdn: --scene must name the game for two or the game against the computer");
        const std::string shown = engine::Quoted(pdnFile, engine::kQuotedLimit, '\'');
        // A wrong name (a folder, a device, a pipe, a huge file) is refused before it is read.
        engine::RegularFileText read = engine::ReadRegularFile(pdnFile, kMaxPdnBytes, "a PDN file");
        if (!read.text) return Failed("--pdn: " + read.error);
        const std::string& text = *read.text;
        const comforts::PdnFile file = comforts::ParsePdn(text);
        if (file.error) return Failed(file.error->Format(pdnFile));
        // The error test has to come first, because front() needs at least one game. Later games
        // in the file are counted for the message but not replayed.
        const comforts::PdnReplay replay = comforts::ReplayPdnGame(file.games.front());
        if (!replay.game) return Failed(replay.error->Format(pdnFile));
        const comforts::ReplayedGame& game = *replay.game;
        // back() is undefined on an empty list, so a record without moves takes its start position
        // instead. In this branch the state serves only to name the side to move in the message.
        state = game.moves.empty() ? comforts::TurnState{game.start.cells, game.start.toMove} : game.moves.back().after;
        opened = "the end of the game in " + shown + " (" + std::to_string(game.moves.size()) + " moves" +
                 (file.games.size() > 1 ? ", the first of its " + std::to_string(file.games.size()) + " games" : "") +
                 "), " + std::string(ai::SideText(state.toMove)) + " to move";
        // The scene opens as a resumed game does: from the record's start, with its moves.
        comforts::Journal journal;
        journal.slot = slot;
        journal.scene = entry->name;
        journal.depth = depth;
        const comforts::PdnGame& record = file.games.front();
        // A record without the tag leaves the journal's name at its default.
        if (const comforts::PdnTag* white = record.Tag("White")) journal.white = white->value;
        if (const comforts::PdnTag* black = record.Tag("Black")) journal.black = black->value;
        journal.start = game.start;
        for (const comforts::ReplayedMove& m : game.moves) journal.moves.push_back({m.played.side, m.played.move});
        // The journal is written out and parsed again, so a record must pass the same parser as
        // journal text does. A refusal is returned here, before any resume is requested.
        comforts::LoadedJournal loaded = comforts::ParseJournal(comforts::FormatJournal(journal));
        if (!loaded.journal) return Failed("--pdn: " + shown + " cannot be opened as a game here: " + loaded.error);
        comforts::RequestResume(std::move(loaded));
        return {slot, {}, std::move(opened)};
    }
    // An empty string means the scene was registered; otherwise it is the reason, which goes into
    // the error.
    const std::string why = scenes::RegisterWithPosition(registry, slot, scenes::PiecesOfCells(state.cells),
                                                         std::string(ai::SideText(state.toMove)));
    if (!why.empty()) return Failed(std::string(option) + ": --scene must name a checkers game (" + why + ")");
    opened += ", " + std::string(ai::SideText(state.toMove)) + " to move";
    return {slot, {}, std::move(opened)};
}

}  // namespace c3d::app
