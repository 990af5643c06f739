#pragma once
// What the presentation adds to the menu screens. Internal to the scene builders.
//
// Main menu:
//   - the camera's move down ("CameraGoDown") before a game for two or the trials: the Play
//     button of the two-player panel and the trials button start it, and the end of the move
//     changes the scene (AnimationsHandling, to the slot table's kLocal and kTrials);
//   - a spinning man and queen (Rotation, Rotationx) beside the home panel, and a smaller pair
//     above the challenge-level page;
//   - the side choice of the two-player panel: a switch "White first | Black first" on the
//     card (WhiteButton, BlackButton) and, on the right half of the screen, the two men
//     "ChoosePawnWhite" and "ChoosePawnBlack": a tap on one starts the game with that side to
//     move (ChooseClick), after the panel's names are saved.
// Statistics: a queen the player turns by dragging it (Swiper) or by twisting two fingers
// (rotationplease; a pinch moves it along z, kept within 1.5 units of its place); the wheel zooms
// in a degree a frame (CameraMoving), down to 24 degrees.
// Settings: the brightness row's slider drives the settings camera's Brightness.
#include <functional>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace c3d {
class AnimationsHandling;
}

namespace c3d::scenes {

inline constexpr float kCameraGoDownSeconds = 0.45f;

// The menu camera's states and the controller of its move; returns the controller.
AnimationsHandling& AddMenuCameraFlight(engine::Scene& scene, engine::Camera& camera);
// Plays "CameraGoDown", then, when it has ended, the change (ChangeSceneToLocalMulti or
// ChangeSceneToAivsAi).
void GoDownThen(AnimationsHandling& flights, void (AnimationsHandling::*change)());

void AddMenuShowPieces(engine::Scene& scene, engine::Camera& camera, engine::GameObject& homePanel,
                       engine::GameObject& levelPanel);

// The switch sits in `switchRect` on the card; `saveNames` runs before a man's tap loads the game.
engine::Toggle& AddSideChoice(engine::Scene& scene, engine::Camera& camera, engine::GameObject& twoPanel,
                              engine::GameObject& card, const engine::UiRect& switchRect,
                              std::function<void()> saveNames);
// Each opening of the two-player panel starts from White to move.
void ResetSideChoice(engine::Toggle& sideSwitch);

void AddStatisticsShowPiece(engine::Scene& scene, engine::Camera& camera);

}  // namespace c3d::scenes
