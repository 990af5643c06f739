// The scene "Settings": one row per entry of SettingsRows(), a Back button and the exit panel.
#include <string>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/SettingsRows.h"
#include "scenes/ShellSceneParts.h"
#include "scenes/ShellScenes.h"
#include "shell/AdManager.h"
#include "shell/MainManu.h"
#include "shell/Saveinfo1.h"

namespace c3d::scenes {

using namespace shellparts;

namespace {

// Colour of the row labels, near white with a slight blue tint.
constexpr glm::vec4 kSubtle{0.85f, 0.85f, 0.88f, 1.0f};

// Makes one row's object and the widget for its kind, then gives the widget its place and layer.
// The stored value is set through the WithoutNotify setters and before the listener is added, so
// building the screen never writes back to the store.
engine::Widget& MakeRowWidget(engine::Scene& scene, const SettingRow& row, engine::UiRect rect,
                              engine::GameObject* parent) {
    // The listeners below hold this store by reference, so it must outlive the widgets. They copy
    // the key instead, because the rows are a local vector in BuildSettingsScene and are gone
    // before anyone moves a widget.
    engine::SettingsStore& store = scene.engine().settings();
    engine::GameObject& object = scene.CreateObject(row.name, std::string(engine::GameObject::kUntagged), parent);
    engine::Widget* widget = nullptr;
    switch (row.kind) {
        case SettingRow::Kind::Slider: {
            auto& slider = object.AddComponent<engine::Slider>();
            slider.minValue = row.minValue;
            slider.maxValue = row.maxValue;
            slider.setValueWithoutNotify(row.defaultValue);
            if (!row.key.empty()) {
                slider.setValueWithoutNotify(store.GetFloat(row.key, row.defaultValue));
                slider.onValueChanged.push_back([&store, key = row.key](float v) { store.SetFloat(key, v); });
            }
            widget = &slider;
            break;
        }
        case SettingRow::Kind::Toggle: {
            auto& toggle = object.AddComponent<engine::Toggle>();
            if (!row.key.empty()) {
                // Any non-zero defaultValue counts as on when the key is absent.
                toggle.setIsOnWithoutNotify(store.GetInt(row.key, row.defaultValue != 0.0f ? 1 : 0) != 0);
                toggle.onValueChanged.push_back([&store, key = row.key](bool on) { store.SetInt(key, on ? 1 : 0); });
            }
            widget = &toggle;
            break;
        }
        case SettingRow::Kind::Field: {
            auto& field = object.AddComponent<engine::InputField>();
            field.characterLimit = 16;
            field.setTextWithoutNotify(row.key.empty() ? row.defaultText : store.GetString(row.key, row.defaultText));
            // Text is stored when editing ends, not at each keystroke.
            if (!row.key.empty())
                field.onEndEdit.push_back([&store, key = row.key](const std::string& text) { store.SetString(key, text); });
            widget = &field;
            break;
        }
        case SettingRow::Kind::Choice: {
            auto& button = object.AddComponent<engine::Button>();
            const int count = static_cast<int>(row.choices.size());
            int index = static_cast<int>(row.defaultValue);
            if (!row.key.empty()) index = store.GetInt(row.key, index);
            // C++ keeps the sign of the dividend in %, hence the second step: with 3 choices, -1
            // gives -1, then 2, and 4 gives 1. The test on count also avoids a division by zero.
            if (count > 0) index = ((index % count) + count) % count;  // a stored index out of range wraps
            button.label = count > 0 ? row.choices[static_cast<std::size_t>(index)] : std::string();
            // The current choice lives in the label's place in the list; pressing moves on.
            button.AddListener([&button, &store, choices = row.choices, key = row.key] {
                if (choices.empty()) return;
                std::size_t next = 0;
                // The position is found again from the shown text, so a row's choices must all
                // differ: with A, B, A the last match wins and B is never reached. If no text
                // matches, next stays 0.
                for (std::size_t i = 0; i < choices.size(); ++i)
                    if (choices[i] == button.label) next = (i + 1) % choices.size();
                button.label = choices[next];
                if (!key.empty()) store.SetInt(key, static_cast<int>(next));
            });
            widget = &button;
            break;
        }
    }
    // Each kind's case must set the widget, since it is dereferenced here; a new Kind needs a case
    // above.
    widget->rect = rect;
    widget->sortOrder = kContentOrder;
    return *widget;
}

// Adverts switched off for this run from the command line: the adverts row says so (the
// setting itself still counts for later runs). At the first frame, when the advert
// controller has started.
class AdvertsOffThisRun final : public engine::Component {
protected:
    void start() override {
        const shell::AdManager* ads = shell::AdManager::Instance;
        if (!ads || ads->allowed) return;
        if (auto* text = gameObject().GetComponent<engine::Text>()) text->text += " (off in this run)";
    }
};

}  // namespace

void BuildSettingsScene(engine::Scene& scene) {
    Backdrop(scene);
    engine::GameObject& sounds = MenuSounds(scene);
    shell::MainManu& nav = Navigation(scene);

    const engine::UiRect card{0.18f, 0.10f, 0.64f, 0.80f};
    engine::GameObject& c = Card(scene, "SettingsCard", card, "Settings", nullptr);
    const float labelX = card.x + 0.03f;
    const float widgetX = card.x + 0.30f;
    // The widget column starts at 0.48 and is 0.31 wide, so it ends at 0.79, 0.03 inside the
    // card's right edge at 0.82.
    const float widgetW = card.w - 0.33f;
    float y = card.y + 0.08f;
    const auto rows = SettingsRows();
    // Too many rows only log a warning; they are still built and run down over the Back button.
    if (static_cast<int>(rows.size()) > kMaxSettingRows)
        engine::Log::Warning("settings: " + std::to_string(rows.size()) + " rows; the screen has room for " +
                             std::to_string(kMaxSettingRows));
    for (const SettingRow& row : rows) {
        Caption(scene, row.name + "Label", {labelX, y, widgetX - labelX - 0.01f, 0.055f}, row.label, &c, 1.0f,
                engine::TextAlign::Left, kSubtle);
        engine::Widget& widget = MakeRowWidget(scene, row, {widgetX, y, widgetW, 0.055f}, &c);
        // Rows are built in order, so a wire function finds the widgets of earlier rows but not
        // those of later ones.
        if (row.wire) row.wire(scene, widget);
        // Rows start at 0.18, so the eighth covers 0.705 to 0.76 and clears the Back button at
        // 0.81. A ninth would reach 0.835 and overlap it. Change kMaxSettingRows together with
        // this step or the card's height.
        y += 0.075f;
    }
    MenuButton(scene, "SettingsBack", {card.x + card.w * 0.5f - 0.08f, card.y + card.h - 0.09f, 0.16f, 0.065f}, "Back",
               [&nav] { nav.MainScence(); }, &c);

    // The name is the row's name plus "Label", as the loop above writes it. Without a row named
    // "Adverts" nothing is attached.
    if (engine::GameObject* label = scene.FindIncludingInactive("AdvertsLabel"))
        label->AddComponent<AdvertsOffThisRun>();

    // The volume row's controller: the slider and this screen's audio source in step.
    sounds.AddComponent<shell::Saveinfo1>();
    ExitPanel(scene, ExitKind::Screen, &nav);
}

}  // namespace c3d::scenes
