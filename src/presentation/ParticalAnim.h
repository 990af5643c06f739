#pragma once
// White's victory effect: plays the clip "winiinParticalanim" on its own object's clip player.
// The board holds one and calls it 1.5 s after White wins.
#include "engine/Component.h"

namespace c3d {

class ParticalAnim final : public engine::Cloneable<ParticalAnim> {
public:
    static constexpr const char* kClip = "winiinParticalanim";
    // Plays the clip from its start; without a clip player on the object nothing happens.
    void playanimatioofpartical();
};

}  // namespace c3d
