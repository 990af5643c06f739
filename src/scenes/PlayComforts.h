#pragma once
// The player comforts of a play scene (src/comforts/): the game's history with undo and redo,
// the hint, keyboard play, the move list with the PDN export, and their buttons ("Undo",
// "Redo", "Hint"; "Moves", "Save PDN") above Restart and Resign (and above "Reset view", which
// shows there once the view was moved).
// The mode builders add them once their controller exists; the trials have none.
#include <string>

#include "engine/Ui.h"
#include "scenes/PlayScene.h"

namespace c3d::comforts {
class GameHistory;
class Hint;
class KeyboardPlay;
class MoveListPanel;
class PlayMode;
}  // namespace c3d::comforts

namespace c3d::scenes {

inline constexpr engine::UiRect kUndoRect{0.78f, 0.765f, 0.065f, 0.06f};
inline constexpr engine::UiRect kRedoRect{0.8517f, 0.765f, 0.065f, 0.06f};
inline constexpr engine::UiRect kHintRect{0.9233f, 0.765f, 0.0667f, 0.06f};
inline constexpr engine::UiRect kMovesRect{0.78f, 0.695f, 0.10f, 0.06f};
inline constexpr engine::UiRect kSaveRect{0.89f, 0.695f, 0.10f, 0.06f};
// The move list, on the right of the board under the wins box.
inline constexpr engine::UiRect kMoveListRect{0.80f, 0.13f, 0.19f, 0.54f};
inline constexpr int kMoveListRows = 13;

struct PlayComforts {
    comforts::GameHistory* history = nullptr;
    comforts::Hint* hint = nullptr;
    comforts::KeyboardPlay* keyboard = nullptr;
    comforts::MoveListPanel* moveList = nullptr;
    engine::Button* undo = nullptr;
    engine::Button* redo = nullptr;
    engine::Button* hintButton = nullptr;
};

// event: what the PDN export names the game ("Checkers 3D: against the computer");
// blackIsComputer: the export names Black after the computer when no name was given.
PlayComforts AddComforts(engine::Scene& scene, const PlayScene& play, comforts::PlayMode& mode, std::string event,
                         bool blackIsComputer = false);

}  // namespace c3d::scenes
