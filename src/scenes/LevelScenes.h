#pragma once
// The challenge levels' scenes: level n ("Level<n>", slot levelSlot(n)) is the game against the
// computer on the position of its file (shell/LevelFile.h), with the file's goal, depth,
// unlock and time limit. See LevelScene.cpp.
#include <string>

#include "shell/LevelFile.h"

namespace engine {
class Scene;
}

namespace c3d::scenes {

[[nodiscard]] std::string LevelSceneName(int number);
void BuildLevelScene(engine::Scene& scene, int number, const shell::LevelDefinition& level);

}  // namespace c3d::scenes
