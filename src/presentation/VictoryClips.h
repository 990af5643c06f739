#pragma once
// The clips of the two victory effects, as the play scenes give them to the effects' clip
// players: the emitter rises over the board turning once, so the confetti spreads as it climbs.
#include "engine/AnimationClip.h"

namespace c3d::presentation {

[[nodiscard]] engine::AnimationClip WhiteVictoryClip();  // "winiinParticalanim"
[[nodiscard]] engine::AnimationClip BlackVictoryClip();  // "BalckParticleAnim"

}  // namespace c3d::presentation
