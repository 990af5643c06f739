#include "desktop/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/ClipSynth.h"
#include "engine/Log.h"

namespace c3d::desktop {

namespace {
constexpr int kMixChannels = 16;
constexpr const char* kNoDevice = "no audio device: sound off";

// ALSA reports every step of a failed open on standard error in its own words ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", and a dozen more), before SDL hands the
// failure back to us. Those lines tell a player nothing; the failure itself is one line of ours.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // SDL loads ALSA itself when it tries that driver; loading the same library first lets us
    // set its error handler. The library stays loaded: the handler must outlive SDL's use of it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA here: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
}
}  // namespace

SdlAudioOutput::SdlAudioOutput() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(kNoDevice);
        engine::Log::Info(std::string("audio: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Warning(kNoDevice);
        engine::Log::Info(std::string("audio: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kMixChannels);
    open_ = true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_) Mix_FreeChunk(clip->chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioOutput::Clip* SdlAudioOutput::clipFor(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    const std::vector<float> mono = engine::SynthesizeClip(name, frequency_);
    // Convert to the device's format with SDL (it opened S16 but may have changed channels).
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency_, format_, static_cast<Uint8>(channels_), frequency_) < 0)
        return nullptr;
    const std::size_t inBytes = mono.size() * sizeof(float);
    auto clip = std::make_unique<Clip>();
    clip->bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(clip->bytes.data(), mono.data(), inBytes);
    cvt.buf = clip->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    clip->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    clip->chunk = Mix_QuickLoad_RAW(clip->bytes.data(), static_cast<Uint32>(clip->bytes.size()));
    if (!clip->chunk) return nullptr;
    Clip* out = clip.get();
    clips_[name] = std::move(clip);
    return out;
}

void SdlAudioOutput::PlayOneShot(const engine::AudioClip& clip, float volume) {
    if (!open_ || volume <= 0.0f) return;
    Clip* c = clipFor(clip.name);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c->chunk, 0);
    if (channel < 0) return;  // every channel busy: this one-shot is dropped
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    ++played_;
}

}  // namespace c3d::desktop
