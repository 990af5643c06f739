#pragma once
// The audio model: clips are named sounds (the output port makes their samples), sources play
// them once at a volume, and one master volume scales everything. What plays is recorded so
// headless runs and tests can see it; a port turns it into sound.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A sound by name. The front ends synthesise the names they know ("move", "win", "click", …;
// see ClipSynth.h).
struct AudioClip {
    std::string name;
};

struct PlayedSound {
    std::string clip;
    float volume = 1.0f;  // source volume × master volume at the moment of playing
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
};

class AudioModel {
public:
    float masterVolume = 1.0f;  // 0..1
    void setOutput(AudioOutput* output) { output_ = output; }
    void Play(const AudioClip& clip, float volume);
    [[nodiscard]] const std::vector<PlayedSound>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

private:
    AudioOutput* output_ = nullptr;
    std::vector<PlayedSound> played_;
};

class AudioSource final : public Cloneable<AudioSource> {
public:
    float volume = 1.0f;
    bool mute = false;
    AudioClip clip;  // played by Play()
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void Play() { PlayOneShot(clip); }
};

}  // namespace engine
