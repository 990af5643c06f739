#pragma once
// engine::AudioOutput over SDL_mixer: each one-shot plays on a free mixer channel, so clips
// overlap. Clips are synthesised by name on first use (ClipSynth). With no audio device the
// output stays silent: one warning line, "no audio device: sound off" (the audio library's own
// error lines are kept off standard error; SDL's reason is an info line), and PlayOneShot does
// nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace c3d::desktop {

class SdlAudioOutput final : public engine::AudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void PlayOneShot(const engine::AudioClip& clip, float volume) override;
    [[nodiscard]] bool open() const { return open_; }
    [[nodiscard]] int playedCount() const { return played_; }

private:
    struct Clip {
        std::vector<unsigned char> bytes;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Clip* clipFor(const std::string& name);

    bool open_ = false;
    int frequency_ = 44100;
    int channels_ = 2;
    unsigned short format_ = 0;
    int played_ = 0;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
};

}  // namespace c3d::desktop
