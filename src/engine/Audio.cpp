/*
 * Clamps and scales a sound's volume, records it, then hands it to the output if one is set.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void AudioModel::Play(const AudioClip& clip, float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(masterVolume, 0.0f, 1.0f);
    played_.push_back({clip.name, v});
    // At 257 entries the oldest 128 go, leaving 129, so a long run keeps the record bounded.
    if (played_.size() > 256) played_.erase(played_.begin(), played_.begin() + 128);
    if (output_) output_->PlayOneShot(clip, v);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (mute || !isActiveAndEnabled() || oneShot.name.empty()) return;
    engine().audio().Play(oneShot, volume * volumeScale);
}

}  // namespace engine
