#pragma once
// The scenes of the three game modes, each built on the shared play scene:
//   "AI"      a person (White) against the computer (Black): PlayerLocal
//   "Local"   two people on one device: PlayerLocal1vs1, the camera's turn animations
//   "AivsAi"  the computer against itself on the trials' schedule: AivsAi and its controls
// The builders take the play-scene options so that tests can build the same scenes on a
// position of their own.
#include "scenes/PlayComforts.h"
#include "scenes/PlayScene.h"

namespace engine {
class Slider;
}

namespace c3d {
class AivsAi;
class PlayerLocal;
class PlayerLocal1vs1;
}  // namespace c3d

namespace c3d::scenes {

struct AiScene {
    PlayScene play;
    PlayerLocal* controller = nullptr;
    engine::GameObject* thinking = nullptr;
    PlayComforts comforts;
};
AiScene BuildAiScene(engine::Scene& scene, const PlaySceneOptions& options = {});

struct LocalScene {
    PlayScene play;
    PlayerLocal1vs1* controller = nullptr;
    engine::GameObject* turnCoin = nullptr;  // "animition": the coin the turn clip flips
    PlayComforts comforts;
};
LocalScene BuildLocalScene(engine::Scene& scene, const PlaySceneOptions& options = {});

struct TrialsScene {
    PlayScene play;
    AivsAi* controller = nullptr;
    engine::Slider* whiteDepth = nullptr;
    engine::Slider* blackDepth = nullptr;
};
// slot: the slot the scene is registered in, which its controller reloads after each game.
TrialsScene BuildTrialsScene(engine::Scene& scene, int slot, const PlaySceneOptions& options = {});

}  // namespace c3d::scenes
