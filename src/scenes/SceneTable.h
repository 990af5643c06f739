#pragma once
// Registers every scene the game has with the engine's slot registry (slots in SceneSlots.h).
#include <memory>

namespace engine {
class SceneRegistry;
}
namespace c3d::shell {
class LevelCatalog;
}

namespace c3d::scenes {

// The challenge levels come from the game's data folder (shell/GameData.h); a level whose file
// is missing or malformed gets no scene (its error is logged, its button says so).
void RegisterAll(engine::SceneRegistry& registry);
// The same with levels of the caller's choice (tests).
void RegisterAll(engine::SceneRegistry& registry, std::shared_ptr<const shell::LevelCatalog> levels);

// The slot the game opens in when no scene is asked for.
[[nodiscard]] int StartSlot();

}  // namespace c3d::scenes
