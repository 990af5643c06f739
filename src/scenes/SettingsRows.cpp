/*
 * Builds the list of setting rows and the functions that tie their widgets to the game. A row
 * either carries a wire function, which is given the scene and the finished widget, or a store key
 * and a default value with no wiring from here. The sound and name handlers look up their
 * controller in the scene at each change and do nothing when it is absent; the brightness handler
 * instead keeps hold of a component it adds to the camera.
 */
#include "scenes/SettingsRows.h"

#include "comforts/Strength.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "presentation/Brightness.h"
#include "shell/Saveinfo.h"
#include "shell/Saveinfo1.h"
#include "shell/StoreKeys.h"

namespace c3d::scenes {

namespace {

// Null when the scene holds no Saveinfo, so callers check the result before use.
shell::Saveinfo* RunLongSettings(engine::Scene& scene) { return scene.FindObjectOfType<shell::Saveinfo>(true); }

// The volume: Saveinfo1 of this screen keeps the slider and the screen's audio source in step.
void WireVolume(engine::Scene& scene, engine::Widget& widget) {
    // The cast is unchecked, here and in the other wire functions: the row's Kind in SettingsRows
    // must match the widget type named here.
    auto& slider = static_cast<engine::Slider&>(widget);
    slider.onValueChanged.push_back([&scene](float v) {
        if (auto* controller = scene.FindObjectOfType<shell::Saveinfo1>()) {
            if (controller->audioSource) controller->audioSource->volume = v;
            controller->saveAudio();
        }
    });
}

void WireMute(engine::Scene& scene, engine::Widget& widget) {
    auto& toggle = static_cast<engine::Toggle&>(widget);
    // The stored mute is a float, and exactly 1.0 shows as on. Setting it without notice keeps the
    // display of a stored state from counting as a change.
    toggle.setIsOnWithoutNotify(scene.engine().settings().GetFloat(shell::keys::kMuteToggle) == 1.0f);
    toggle.onValueChanged.push_back([&scene](bool on) {
        if (shell::Saveinfo* s = RunLongSettings(scene)) s->SetMuted(on);
    });
}

// The players' names: the pair both game panels of the menu show ("p1", "p2").
void WireName(engine::Scene& scene, engine::Widget& widget, std::string_view key, const char* fallback) {
    auto& field = static_cast<engine::InputField&>(widget);
    field.setTextWithoutNotify(scene.engine().settings().GetString(key, fallback));
    // The edited text is ignored here, since SavePlayerName1 takes no argument; both name fields
    // end in this same call.
    field.onEndEdit.push_back([&scene](const std::string&) {
        if (shell::Saveinfo* s = RunLongSettings(scene)) s->SavePlayerName1();
    });
}

// The brightness: this screen's camera draws through the slider's brightness at once
// (Brightness, which also writes the first run's defaults), and every change is kept.
void WireBrightness(engine::Scene& scene, engine::Widget& widget) {
    auto& slider = static_cast<engine::Slider&>(widget);
    // The camera must exist before this row is wired: without one the slider gets no handler.
    engine::Camera* camera = scene.engine().mainCamera();
    if (!camera) return;
    engine::GameObject& object = camera->gameObject();
    if (auto* reader = object.GetComponent<Brightness1>()) object.RemoveComponent(*reader);  // one pass, not two
    auto& brightness = object.AddComponent<Brightness>();
    brightness.slider1 = &slider;
    // The handler refers to the component on the camera's object, so that component must last as
    // long as the slider can change.
    slider.onValueChanged.push_back([&brightness](float v) {
        brightness.brightness = v;
        brightness.SaveBrightness();
    });
}

}  // namespace

std::vector<SettingRow> SettingsRows() {
    std::vector<SettingRow> rows;
    SettingRow volume = SettingRow::Make(SettingRow::Kind::Slider, "Slider", "Volume");
    volume.wire = WireVolume;
    rows.push_back(volume);

    SettingRow mute = SettingRow::Make(SettingRow::Kind::Toggle, "Mute", "Mute all sound");
    mute.wire = WireMute;
    rows.push_back(mute);

    SettingRow white = SettingRow::Make(SettingRow::Kind::Field, "InpPlayer1T1", "White player's name");
    // A wire function receives just the scene and the widget, so the lambda supplies the key and
    // the fallback name.
    white.wire = [](engine::Scene& s, engine::Widget& w) { WireName(s, w, shell::keys::kWhiteName, shell::Saveinfo::kDefaultWhite); };
    rows.push_back(white);
    SettingRow black = SettingRow::Make(SettingRow::Kind::Field, "InpPlayer1T2", "Black player's name");
    black.wire = [](engine::Scene& s, engine::Widget& w) { WireName(s, w, shell::keys::kBlackName, shell::Saveinfo::kDefaultBlack); };
    rows.push_back(black);

    SettingRow brightness = SettingRow::Make(SettingRow::Kind::Slider, "BrightnessSlider", "Brightness");
    brightness.minValue = BrightnessPass::kMinFactor;
    brightness.maxValue = BrightnessPass::kMaxFactor;
    brightness.defaultValue = 1.0f;
    brightness.wire = WireBrightness;
    rows.push_back(brightness);
    // The computer's strength and its pause (comforts/Strength.h): choices kept by their index.
    SettingRow strength = SettingRow::Make(SettingRow::Kind::Choice, "Strength", "Computer's strength",
                                           comforts::kStrengthKey);
    // Entries keep the table's order because the index is what is stored: a new entry put in at
    // index 1 would make a saved 2 mean what 1 meant before.
    for (const comforts::StrengthChoice& s : comforts::kStrengths) strength.choices.emplace_back(s.name);
    strength.defaultValue = static_cast<float>(comforts::kDefaultStrength);
    rows.push_back(strength);
    SettingRow pause = SettingRow::Make(SettingRow::Kind::Choice, "ComputerPause", "Computer's pause", comforts::kPauseKey);
    for (const comforts::PauseChoice& p : comforts::kPauses) pause.choices.emplace_back(p.name);
    pause.defaultValue = static_cast<float>(comforts::kDefaultPauseChoice);
    rows.push_back(pause);

    SettingRow adverts = SettingRow::Make(SettingRow::Kind::Toggle, "Adverts", "Show adverts", std::string(shell::keys::kAdverts));
    adverts.defaultValue = 1.0f;
    rows.push_back(adverts);
    return rows;
}

}  // namespace c3d::scenes
