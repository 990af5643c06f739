#pragma once
// The game's sounds, synthesised at start-up so nothing has to be downloaded: mono float
// samples in -1..1 at a given rate.
//   "move"  a wooden click (a short knock with two body resonances)
//   "win"   a short rising fanfare
//   "lose"  a falling phrase
//   "click" a small UI tick
//   any other name: a short neutral blip
#include <string_view>
#include <vector>

namespace engine {

[[nodiscard]] std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace engine
