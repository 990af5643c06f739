#pragma once
// Black's victory effect: plays the clip "BalckParticleAnim" on its own object's clip player.
// The board holds one and calls it 1.5 s after Black wins.
#include "engine/Component.h"

namespace c3d {

class ParticalAnimbalck final : public engine::Cloneable<ParticalAnimbalck> {
public:
    static constexpr const char* kClip = "BalckParticleAnim";
    // Plays the clip from its start; without a clip player on the object nothing happens.
    void playblackparticalanim();
};

}  // namespace c3d
