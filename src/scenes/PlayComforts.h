#pragma once
// The player comforts of a play scene (src/comforts/): the game's history with undo and redo,
// the hint, keyboard play, and their buttons ("Undo", "Redo", "Hint") above Restart and Resign
// (and above "Reset view", which shows there once the view was moved).
// The mode builders add them once their controller exists; the trials have none.
#include <string>

#include "engine/Ui.h"
#include "scenes/PlayScene.h"

namespace c3d::comforts {
class GameHistory;
class Hint;
class KeyboardPlay;
class PlayMode;
}  // namespace c3d::comforts

namespace c3d::scenes {

inline constexpr engine::UiRect kUndoRect{0.78f, 0.765f, 0.065f, 0.06f};
inline constexpr engine::UiRect kRedoRect{0.8517f, 0.765f, 0.065f, 0.06f};
inline constexpr engine::UiRect kHintRect{0.9233f, 0.765f, 0.0667f, 0.06f};

struct PlayComforts {
    comforts::GameHistory* history = nullptr;
    comforts::Hint* hint = nullptr;
    comforts::KeyboardPlay* keyboard = nullptr;
    engine::Button* undo = nullptr;
    engine::Button* redo = nullptr;
    engine::Button* hintButton = nullptr;
};

// event: what the PDN export names the game ("Checkers 3D: against the computer").
PlayComforts AddComforts(engine::Scene& scene, const PlayScene& play, comforts::PlayMode& mode, std::string event);

}  // namespace c3d::scenes
