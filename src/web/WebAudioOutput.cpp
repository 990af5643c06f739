#include "web/WebAudioOutput.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/ClipSynth.h"

namespace c3d::web {

namespace {
// The rate the page's audio context runs at (the clip is made at that rate, so nothing is
// resampled), or 0 while it has none.
EM_JS(int, c3d_audio_rate, (), { return globalThis.c3dPage ? c3dPage.audio.rate() : 0; });
EM_JS(void, c3d_audio_define, (const char* name, const float* samples, int count, int rate), {
    if (globalThis.c3dPage) c3dPage.audio.define(UTF8ToString(name), HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate);
});
EM_JS(int, c3d_audio_play, (const char* name, float volume), {
    return globalThis.c3dPage ? c3dPage.audio.play(UTF8ToString(name), volume) : 0;
});
}  // namespace

void WebAudioOutput::PlayOneShot(const engine::AudioClip& clip, float volume) {
    if (volume <= 0.0f) return;
    const int rate = c3d_audio_rate();
    if (rate <= 0) return;  // no gesture yet: the browser keeps the page silent
    if (!defined_.count(clip.name)) {
        const std::vector<float> samples = engine::SynthesizeClip(clip.name, rate);
        c3d_audio_define(clip.name.c_str(), samples.data(), static_cast<int>(samples.size()), rate);
        defined_.insert(clip.name);
    }
    if (c3d_audio_play(clip.name.c_str(), volume)) ++played_;
}

}  // namespace c3d::web
