/*
 * Starts camera animations by state name and loads the menu's follow-up scenes. Both components
 * look up the main camera once, in start, and pass it to a shared helper that tolerates a missing
 * camera or animator.
 */
#include "presentation/CameraAnimations.h"

#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace c3d {

bool PlayCameraState(engine::Camera* camera, const char* state) {
    if (!camera) return false;
    auto* animator = camera->gameObject().GetComponent<engine::Animator>();
    if (!animator || !animator->HasState(state)) {
        if (animator) animator->Play(state);  // says what is missing
        return false;
    }
    // Time 0 restarts the state even if it is already playing.
    animator->Play(state, 0, 0.0f);
    return true;
}

void LocalSceneCameraAnim::start() {
    cam = engine().mainCamera();
    if (Game::s_player == "White") PlayCameraState(cam, kWhiteState);
    else if (Game::s_player == "Black") PlayCameraState(cam, kBlackState);
}

void AnimationsHandling::start() { cam = engine().mainCamera(); }

// Before start has run cam is null, and the call does nothing.
void AnimationsHandling::SetCameraDownTrigger() { PlayCameraState(cam, kGoDownState); }
void AnimationsHandling::ChangeSceneToLocalMulti() { engine().LoadScene(localMultiSlot); }
void AnimationsHandling::ChangeSceneToAivsAi() { engine().LoadScene(aivsAiSlot); }

}  // namespace c3d
