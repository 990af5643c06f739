#pragma once
// Registers every scene the game has with the engine's slot registry (slots in SceneSlots.h).
namespace engine {
class Engine;
class SceneRegistry;
}

namespace c3d::scenes {

void RegisterAll(engine::SceneRegistry& registry);

// The slot the game opens in when no scene is asked for.
[[nodiscard]] int StartSlot();

// Loads the slot that is loaded now once more (at the end of the frame): a new game in the same
// scene. Logs an error and does nothing when the current scene came from no registered slot.
void ReloadCurrentScene(engine::Engine& engine);

}  // namespace c3d::scenes
