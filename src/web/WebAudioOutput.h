#pragma once
// engine::AudioOutput over the browser's Web Audio. The clips are the ones the desktop plays,
// synthesised here (engine/ClipSynth.h) and handed to the page once per name; each one-shot is
// its own buffer source, so clips overlap. Browsers start audio only after a person's gesture:
// the page opens its audio context at the first tap, click or key (web/page), and sounds asked
// for before that are skipped, as on a desktop with no audio device.
#include <set>
#include <string>

#include "engine/Audio.h"

namespace c3d::web {

class WebAudioOutput final : public engine::AudioOutput {
public:
    void PlayOneShot(const engine::AudioClip& clip, float volume) override;
    [[nodiscard]] int playedCount() const { return played_; }

private:
    std::set<std::string, std::less<>> defined_;
    int played_ = 0;
};

}  // namespace c3d::web
