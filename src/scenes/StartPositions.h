#pragma once
// Play scenes on a position of one's own: the slot's builder is registered again so that the
// scene places exactly the given pieces instead of its usual start. Later loads of that slot
// in the same run (a restart, "Play again") bring the same position back. Used by headless
// scripts (`load AI w@2,2 b@3,3`) to play a mode from a position worth showing.
#include <string>
#include <vector>

#include "scenes/PlayScene.h"

namespace engine {
class SceneRegistry;
}

namespace c3d::scenes {

// Pieces as ParsePieces reads them ("w@2,2 b@3,3 WQ@7,7"). Returns an empty text on success,
// otherwise what is wrong (the slot holds no play scene, or the pieces do not parse); the
// registry is then left as it was.
[[nodiscard]] std::string RegisterWithPieces(engine::SceneRegistry& registry, int slot, const std::string& pieces);

// Whether the slot holds a checkers play scene (the game for two, the game against the computer,
// the trials): the slots the two functions here accept.
[[nodiscard]] bool IsCheckersPlaySlot(int slot);

// The same with the pieces as a list and the side to move first ("White" or "Black"; empty: the
// mode's own choice). The headless `position FEN` command sets up a play scene this way.
[[nodiscard]] std::string RegisterWithPosition(engine::SceneRegistry& registry, int slot,
                                               const std::vector<PieceSpec>& pieces, const std::string& sideToMove);

}  // namespace c3d::scenes
