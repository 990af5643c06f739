#pragma once
// The main camera's prepared flights, started by the scenes. The main camera carries an
// Animator with the states "ShowBoardAnimWhite", "ShowBoardAnimBlack" (a board scene opening
// on that side) and, in the menus, "CameraGoDown"; each is played on layer 0 from its start.
//
// LocalSceneCameraAnim: at the first frame of its board scene, plays the opening flight of the
// side to move (Game::s_player); a side that is neither "White" nor "Black" plays nothing.
// AnimationsHandling: the menu's camera move down and the two scene changes that follow it,
// called from the user interface. StartAnimation marks a scene object for the scene's own
// animation and does nothing itself.
#include "engine/Component.h"

namespace engine {
class Camera;
}

namespace c3d {

class LocalSceneCameraAnim final : public engine::Component {
public:
    static constexpr const char* kWhiteState = "ShowBoardAnimWhite";
    static constexpr const char* kBlackState = "ShowBoardAnimBlack";
    engine::Camera* cam = nullptr;  // the main camera, taken at the first frame

protected:
    void start() override;
};

class AnimationsHandling final : public engine::Component {
public:
    static constexpr const char* kGoDownState = "CameraGoDown";
    engine::Camera* cam = nullptr;  // the main camera, taken at the first frame
    // The scenes the two changes load, set by the scene from the slot table: the game for two
    // players on one device, and the computer-versus-computer trials.
    int localMultiSlot = 3;
    int aivsAiSlot = 4;

    void SetCameraDownTrigger();     // plays "CameraGoDown" on the main camera
    void ChangeSceneToLocalMulti();  // loads localMultiSlot
    void ChangeSceneToAivsAi();      // loads aivsAiSlot

protected:
    void start() override;
};

class StartAnimation final : public engine::Component {};

// Plays `state` on layer 0 from its start on the camera's Animator; false when the camera is
// missing or has no such state (the Animator logs a warning for an unknown state).
bool PlayCameraState(engine::Camera* camera, const char* state);

}  // namespace c3d
