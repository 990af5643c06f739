#pragma once
// Registers every scene the game has with the engine's slot registry (slots in SceneSlots.h).
namespace engine {
class SceneRegistry;
}

namespace c3d::scenes {

void RegisterAll(engine::SceneRegistry& registry);

// The slot the game opens in when no scene is asked for.
[[nodiscard]] int StartSlot();

}  // namespace c3d::scenes
