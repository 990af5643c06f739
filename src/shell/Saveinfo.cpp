/*
 * Moves volume, mute state and player names between the settings store and the scene's widgets.
 * start() fills the widgets from the store, or writes the sound defaults on a first run. Later,
 * update() carries the slider's value to the audio source while the main menu is active, and the
 * save methods write to the store when called. These share the widget pointers, so update() and
 * the save methods begin with DropStaleReferences().
 */
#include "shell/Saveinfo.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/SceneSlots.h"
#include "shell/StoreKeys.h"

namespace c3d::shell {

namespace {

// Hidden panels' objects too: the name fields sit on panels the menu shows one at a time.
template <class T>
T* Named(engine::Scene& scene, std::string_view name) {
    // Null means that no object has this name or that it has no T, so callers need one test for
    // both.
    engine::GameObject* object = scene.FindIncludingInactive(name);
    return object ? object->GetComponent<T>() : nullptr;
}

// A name as the players see it: a field left empty keeps the default name.
std::string NameOrDefault(const engine::InputField* field, const char* fallback) {
    // `field` must not be null; the callers test it first. Spaces and tabs alone count as empty,
    // so "  " gives the fallback, while " Ann " is kept with its spaces.
    const std::string& text = field->text();
    return text.find_first_not_of(" \t") == std::string::npos ? std::string(fallback) : text;
}

}  // namespace

void Saveinfo::DropStaleReferences() {
    // An equal count means no scene has loaded since the last binding. Otherwise the pointers may
    // refer to destroyed objects, so they are cleared without being followed.
    if (engine().sceneLoadCount() == boundLoad_) return;
    boundLoad_ = engine().sceneLoadCount();
    audioSource = nullptr;
    slider = nullptr;
    mutetoggle = nullptr;
    w1 = b1 = w2 = b2 = nullptr;
    Gameplayed = nullptr;
    GameWin = nullptr;
}

void Saveinfo::LookUpSound() {
    slider = Named<engine::Slider>(scene(), "Slider");
    audioSource = Named<engine::AudioSource>(scene(), "Management");
}

void Saveinfo::LookUpNames() {
    w1 = Named<engine::InputField>(scene(), "InpPlayer1T1");
    b1 = Named<engine::InputField>(scene(), "InpPlayer1T2");
    w2 = Named<engine::InputField>(scene(), "InpPlayer2T1");
    b2 = Named<engine::InputField>(scene(), "InpPlayer2T2");
}

void Saveinfo::start() {
    boundLoad_ = engine().sceneLoadCount();
    scene().DontDestroyOnLoad(gameObject());
    // The search finds this object too, so only a count above 1 means a duplicate. The duplicate
    // still runs the lines below, applying the stored values again.
    if (scene().FindObjectsOfType<Saveinfo>(true).size() > 1) scene().Destroy(gameObject());

    LookUpSound();
    mutetoggle = Named<engine::Toggle>(scene(), "Mute");

    engine::SettingsStore& store = engine().settings();
    engine::AudioModel& audio = engine().audio();
    firstrun = store.GetInt(keys::kFirstRun);
    if (firstrun != 0) {
        const float volume = store.GetFloat(keys::kVolume);
        if (audioSource) audioSource->volume = volume;
        audio.masterVolume = store.GetFloat(keys::kMusic);
        // isMute is restored before the toggle, which is filled without notifying its listener, so
        // loading the state cannot flip it.
        isMute = store.GetFloat(keys::kMuteToggle) == 1.0f;
        if (mutetoggle) mutetoggle->setIsOnWithoutNotify(isMute);
        if (slider) slider->setValueWithoutNotify(audioSource ? audioSource->volume : volume);
    } else {
        audio.masterVolume = 1.0f;
        if (slider) slider->setValueWithoutNotify(1.0f);
        if (audioSource) audioSource->volume = 1.0f;
        if (mutetoggle) mutetoggle->setIsOnWithoutNotify(false);
        isMute = false;
        store.SetFloat(keys::kVolume, audioSource ? audioSource->volume : 1.0f);
        store.SetFloat(keys::kMusic, 1.0f);
        store.SetFloat(keys::kMuteToggle, 0.0f);
        // Marks the defaults as written. Later runs then take the branch above, and the player's
        // own volume and mute state are not overwritten.
        store.SetInt(keys::kFirstRun, 1);
        firstrun = 1;
    }

    LookUpNames();
    const std::string white = store.GetString(keys::kWhiteName, kDefaultWhite);
    const std::string black = store.GetString(keys::kBlackName, kDefaultBlack);
    for (engine::InputField* f : {w1, w2})
        if (f) f->setTextWithoutNotify(white);
    for (engine::InputField* f : {b1, b2})
        if (f) f->setTextWithoutNotify(black);
}

void Saveinfo::update() {
    DropStaleReferences();
    if (engine().activeSceneName() != c3d::scenes::kMainMenuName) return;
    LookUpSound();
    LookUpNames();
    // The slider is the source here and the volume follows it. Nothing is stored until saveAudio()
    // is called.
    if (audioSource && slider) audioSource->volume = slider->value();
}

void Saveinfo::saveAudio() {
    DropStaleReferences();
    // The pointer is null after a scene load until something looks it up again; update() does so
    // only in the main menu. With no audio source found, the stored volume stays as it was.
    if (!audioSource) LookUpSound();
    if (audioSource) engine().settings().SetFloat(keys::kVolume, audioSource->volume);
}

void Saveinfo::MuteToggle() {
    // `m` keeps the state from before the flip, so the values below are chosen by the old state.
    // From unmuted, m is false: isMute becomes true, the master volume and "music" become 0, and
    // "muteToggle" becomes 1.
    const bool m = isMute;
    isMute = !isMute;
    const float master = m ? 1.0f : 0.0f;
    engine().audio().masterVolume = master;
    engine::SettingsStore& store = engine().settings();
    store.SetFloat(keys::kMusic, master);
    store.SetFloat(keys::kMuteToggle, m ? 0.0f : 1.0f);
}

void Saveinfo::SetMuted(bool muted) {
    if (muted != isMute) MuteToggle();
}

void Saveinfo::SavePlayerName1() {
    DropStaleReferences();
    // Looked up afresh, so this does not depend on update() having bound the fields. A field that
    // is not found leaves its stored name unchanged.
    w1 = Named<engine::InputField>(scene(), "InpPlayer1T1");
    b1 = Named<engine::InputField>(scene(), "InpPlayer1T2");
    engine::SettingsStore& store = engine().settings();
    if (w1) store.SetString(keys::kWhiteName, NameOrDefault(w1, kDefaultWhite));
    if (b1) store.SetString(keys::kBlackName, NameOrDefault(b1, kDefaultBlack));
}

void Saveinfo::SavePlayerNameAI() {
    DropStaleReferences();
    // Writes the same two keys as SavePlayerName1(), so whichever of the two runs last decides
    // both names.
    w2 = Named<engine::InputField>(scene(), "InpPlayer2T1");
    b2 = Named<engine::InputField>(scene(), "InpPlayer2T2");
    engine::SettingsStore& store = engine().settings();
    if (w2) store.SetString(keys::kWhiteName, NameOrDefault(w2, kDefaultWhite));
    if (b2) store.SetString(keys::kBlackName, NameOrDefault(b2, kDefaultBlack));
}

void Saveinfo::Savestates() {
    DropStaleReferences();
    if (Gameplayed) engine().settings().SetString(keys::kPlayedLabel, Gameplayed->text);
}

}  // namespace c3d::shell
