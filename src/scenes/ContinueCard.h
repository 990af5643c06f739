#pragma once
// The main menu's "Continue" card: shown when a game in progress was saved (comforts/Journal.h),
// with what the game is and how far it went; its button resumes it. A saved game that cannot be
// resumed is set aside when the menu is built (one warning line) and no card shows.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace c3d::scenes {

// The card under `parent` (the menu's home panel); null when there is no game to continue.
engine::GameObject* AddContinueCard(engine::Scene& scene, engine::GameObject* parent);

}  // namespace c3d::scenes
