#pragma once
// Play scenes on a position of one's own: the slot's builder is registered again so that the
// scene places exactly the given pieces instead of its usual start. Later loads of that slot
// in the same run (a restart, "Play again") bring the same position back. Used by headless
// scripts (`load AI w@2,2 b@3,3`) to play a mode from a position worth showing.
#include <string>

namespace engine {
class SceneRegistry;
}

namespace c3d::scenes {

// Pieces as ParsePieces reads them ("w@2,2 b@3,3 WQ@7,7"). Returns an empty text on success,
// otherwise what is wrong (the slot holds no play scene, or the pieces do not parse); the
// registry is then left as it was.
[[nodiscard]] std::string RegisterWithPieces(engine::SceneRegistry& registry, int slot, const std::string& pieces);

}  // namespace c3d::scenes
