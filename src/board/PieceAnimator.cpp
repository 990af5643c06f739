/*
 * Builds the movement clips for diagonal moves and registers them on an animator.
 * AddPieceAnimations goes through the four directions and asks DiagonalClip for a one-square and a
 * two-square clip in each. Each clip is stored under its state name, and the matching trigger is
 * then tied to that state.
 */
#include "board/PieceAnimator.h"

#include "board/Animations.h"
#include "engine/Animator.h"

namespace c3d {

engine::AnimationClip DiagonalClip(int dc, int dr, int squares) {
    const bool capture = squares >= 2;
    const float length = capture ? kCaptureClipLength : kStepClipLength;
    const float lift = capture ? kCaptureArcHeight : 0.12f;
    const glm::vec3 end{static_cast<float>(dc * squares), 0.0f, static_cast<float>(dr * squares)};

    engine::AnimationClip clip;
    clip.length = length;
    clip.relative = true;
    clip.animatesPosition = true;
    engine::TransformKey start;
    start.time = 0.0f;
    engine::TransformKey quarter;
    quarter.time = length * 0.25f;
    // The lift follows 4t(1-t) at the keys, so it is three quarters of the peak here and at 75%. A
    // capture with dc = 1 has x = 0.5, y = 0.6 at this key and x = 1, y = 0.8 at the middle.
    quarter.position = end * 0.25f + glm::vec3(0.0f, lift * 0.75f, 0.0f);
    engine::TransformKey middle;
    middle.time = length * 0.5f;
    middle.position = end * 0.5f + glm::vec3(0.0f, lift, 0.0f);
    engine::TransformKey threeQuarters;
    threeQuarters.time = length * 0.75f;
    threeQuarters.position = end * 0.75f + glm::vec3(0.0f, lift * 0.75f, 0.0f);
    engine::TransformKey last;
    last.time = length;
    last.position = end;
    clip.keys = {start, quarter, middle, threeQuarters, last};
    return clip;
}

void AddPieceAnimations(engine::Animator& animator) {
    for (int i = 0; i < 4; ++i) {
        const auto& names = Animations::kDirections[i];
        // These signs have to match the order of kDirections: i = 0 to 3 gives (-1,+1), (-1,-1),
        // (+1,+1), (+1,-1).
        const int dc = i >= 2 ? 1 : -1;
        const int dr = (i % 2 == 1) ? -1 : 1;
        engine::AnimationClip step = DiagonalClip(dc, dr, 1);
        step.name = names.stepState;
        engine::AnimationClip jump = DiagonalClip(dc, dr, 2);
        jump.name = names.captureState;
        animator.AddState(names.stepState, std::move(step));
        animator.AddState(names.captureState, std::move(jump));
        animator.AddTrigger(names.stepTrigger, names.stepState);
        animator.AddTrigger(names.captureTrigger, names.captureState);
    }
}

}  // namespace c3d
