/*
 * Loads volume, names and a label from the settings store when the component wakes, and writes
 * them back on request. The volume key is the one Saveinfo uses, but the four name fields have
 * keys of their own. Between load and save, the audio source holds the current volume and the
 * slider only mirrors it.
 */
#include "shell/Saveinfo1.h"

#include <string_view>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "shell/StoreKeys.h"

namespace c3d::shell {

void Saveinfo1::awake() {
    if (engine::GameObject* o = scene().Find("Slider")) slider = o->GetComponent<engine::Slider>();
    if (engine::GameObject* o = scene().Find("Management")) audioSource = o->GetComponent<engine::AudioSource>();
    engine::SettingsStore& store = engine().settings();
    const float volume = store.GetFloat(keys::kVolume);
    // The audio source must get the stored volume too, because update() copies its volume over the
    // slider's value.
    if (audioSource) audioSource->volume = volume;
    if (slider) slider->setValueWithoutNotify(volume);
    const std::pair<engine::InputField*, std::string_view> fields[] = {
        {w1, keys::kNameW1}, {b1, keys::kNameB1}, {w2, keys::kNameW2}, {b2, keys::kNameB2}};
    for (const auto& [field, key] : fields)
        if (field) field->setTextWithoutNotify(store.GetString(key));
    if (Gameplayed) Gameplayed->text = store.GetString(keys::kPlayedLabel);
}

void Saveinfo1::update() {
    // A dragged slider keeps its new value only if its listener has passed it to the audio source.
    // Not notifying keeps this copy from calling that listener.
    if (slider && audioSource) slider->setValueWithoutNotify(audioSource->volume);
}

void Saveinfo1::saveAudio() {
    if (audioSource) engine().settings().SetFloat(keys::kVolume, audioSource->volume);
}

void Saveinfo1::SavePlayerName1() {
    engine::SettingsStore& store = engine().settings();
    // Each field under its own key: the computer panel's pair is not overwritten by the
    // two-player pair.
    const std::pair<engine::InputField*, std::string_view> fields[] = {
        {w1, keys::kNameW1}, {b1, keys::kNameB1}, {w2, keys::kNameW2}, {b2, keys::kNameB2}};
    // The text is stored as typed, so an empty field stores an empty name.
    for (const auto& [field, key] : fields)
        if (field) store.SetString(key, field->text());
    if (Gameplayed) store.SetString(keys::kPlayedLabel, Gameplayed->text);
}

}  // namespace c3d::shell
