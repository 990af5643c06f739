/*
 * Sets a clip's time to 0 before playing it, so a clip stopped or running midway starts over.
 */
#include "presentation/PlayClip.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace c3d::presentation {

void PlayClipFromStart(engine::GameObject& object, const std::string& clip) {
    auto* player = object.GetComponent<engine::ClipPlayer>();
    if (!player) return;
    if (auto* state = player->state(clip)) state->time = 0.0f;
    player->Play(clip);
}

}  // namespace c3d::presentation
