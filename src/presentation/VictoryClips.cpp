/*
 * Builds both victory clips from one three-key template, so they differ only in name and in the
 * sign of the turn.
 */
#include "presentation/VictoryClips.h"

#include "presentation/ParticalAnim.h"
#include "presentation/ParticalAnimbalck.h"

namespace c3d::presentation {

namespace {

engine::AnimationClip RisingClip(const char* name, float turn) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = 2.0f;
    clip.relative = true;
    clip.animatesPosition = true;
    clip.animatesRotation = true;
    // No scale track: the clip player scales relative to the current scale every step.
    clip.keys = {
        {0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {1.0f, {0.0f, 1.5f, 0.0f}, {0.0f, turn * 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {2.0f, {0.0f, 2.0f, 0.0f}, {0.0f, turn, 0.0f}, {1.0f, 1.0f, 1.0f}},
    };
    return clip;
}

}  // namespace

engine::AnimationClip WhiteVictoryClip() { return RisingClip(ParticalAnim::kClip, 360.0f); }
engine::AnimationClip BlackVictoryClip() { return RisingClip(ParticalAnimbalck::kClip, -360.0f); }

}  // namespace c3d::presentation
