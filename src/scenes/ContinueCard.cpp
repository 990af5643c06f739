/*
 * Reads the saved game from the engine's settings and sums it up on a card: its name from the
 * journal's slot, the number of moves, and the side to move from the last saved state. Without a
 * loadable game nothing is created. The button goes through ContinueSavedGame() and keeps none of
 * the data read here.
 */
#include "scenes/ContinueCard.h"

#include <string>

#include "comforts/Journal.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scenes/SceneSlots.h"
#include "scenes/ShellSceneParts.h"

namespace c3d::scenes {

using namespace shellparts;

namespace {

// Level slots are consecutive and shown from 1: kFirstLevel gives "Level 1", kFirstLevel + 1 gives
// "Level 2". A slot outside the known ones falls back to the stored scene name.
std::string GameName(const comforts::Journal& journal) {
    if (journal.slot == kAI) return "Against the computer";
    if (journal.slot == kLocal) return "Two players";
    if (journal.slot >= kFirstLevel && journal.slot < kFirstLevel + kLevelCount)
        return "Level " + std::to_string(journal.slot - kFirstLevel + 1);
    return journal.scene;
}

}  // namespace

engine::GameObject* AddContinueCard(engine::Scene& scene, engine::GameObject* parent) {
    engine::Engine& engine = scene.engine();
    const std::optional<comforts::LoadedJournal> saved = comforts::LoadJournal(engine.settings());
    if (!saved) return nullptr;
    // Refers into saved, so it is valid only during this call.
    const comforts::Journal& journal = *saved->journal;
    const std::size_t moves = journal.moves.size();
    // Needs at least one saved state; the last one tells who moves next.
    const std::string side(ai::SideText(comforts::TurnStateOf(saved->states.back()).toMove));

    const engine::UiRect card{0.70f, 0.19f, 0.27f, 0.20f};
    engine::GameObject& c = Card(scene, "ContinueCard", card, "Game in progress", parent);
    Caption(scene, "ContinueWhat", {card.x + 0.015f, card.y + 0.05f, card.w - 0.03f, 0.04f}, GameName(journal), &c, 1.0f);
    Caption(scene, "ContinueWhere", {card.x + 0.015f, card.y + 0.09f, card.w - 0.03f, 0.035f},
            std::to_string(moves) + (moves == 1 ? " move, " : " moves, ") + side + " to move", &c, 0.85f,
            engine::TextAlign::Left, {0.78f, 0.78f, 0.82f, 1.0f});
    // Captures the engine alone, because the journal is gone by the time the button is pressed.
    MenuButton(scene, "Continue", {card.x + 0.015f, card.y + 0.135f, card.w - 0.03f, 0.055f}, "Continue",
               [&engine] { comforts::ContinueSavedGame(engine); }, &c);
    return &c;
}

}  // namespace c3d::scenes
