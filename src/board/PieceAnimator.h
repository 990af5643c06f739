#pragma once
// The animation controller every piece carries: eight states, one step and one capture per
// diagonal direction, and eight triggers that jump to them (names in Animations::kDirections).
//
// The clips are relative: a step carries the piece exactly one diagonal square from where it
// stands, a capture exactly two with an arc over the jumped piece; both end on the target
// square's centre at the height the piece started at. Step clips are shorter than the long
// move's interval, so each step of that sequence starts from a finished one.
#include "engine/AnimationClip.h"

namespace engine {
class Animator;
}

namespace c3d {

inline constexpr float kStepClipLength = 0.35f;
inline constexpr float kCaptureClipLength = 0.45f;
inline constexpr float kCaptureArcHeight = 0.8f;

// The clip for one diagonal direction (dc, dr each -1 or +1); squares = 1 (step) or 2 (capture).
[[nodiscard]] engine::AnimationClip DiagonalClip(int dc, int dr, int squares);

// Adds the eight states and eight triggers to a piece's controller.
void AddPieceAnimations(engine::Animator& animator);

}  // namespace c3d
