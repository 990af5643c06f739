#pragma once
// The settings screen is a list of rows, top to bottom; each row is one widget with its label.
// To add a setting, add one entry to SettingsRows() (SettingsRows.cpp):
//   - a row with a `key` keeps its value in the settings store by itself: a slider a float, a
//     toggle 1/0, a choice the index of its choice, a field its text; `defaultValue` /
//     `defaultText` is what an absent key reads as;
//   - `wire` (optional) runs while the scene is built, after the widget was made and set from
//     the store: attach a component, add listeners, read other settings.
// A choice row is drawn as a button that shows its choice and moves to the next one when
// pressed. The screen has room for eight rows.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Widget;
}  // namespace engine

namespace c3d::scenes {

struct SettingRow {
    enum class Kind { Slider, Toggle, Field, Choice };
    Kind kind = Kind::Toggle;
    std::string name;   // the widget's object name (scripts and controllers find it by it)
    std::string label;  // shown on the row's left
    std::string key;    // empty: the row keeps nothing itself
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 0.0f;
    std::string defaultText;
    std::vector<std::string> choices;
    std::function<void(engine::Scene&, engine::Widget&)> wire;

    // A row of `kind` with its object name, label and (optionally) store key; set the rest after.
    [[nodiscard]] static SettingRow Make(Kind kind, std::string name, std::string label, std::string key = {}) {
        SettingRow row;
        row.kind = kind;
        row.name = std::move(name);
        row.label = std::move(label);
        row.key = std::move(key);
        return row;
    }
};

[[nodiscard]] std::vector<SettingRow> SettingsRows();

inline constexpr int kMaxSettingRows = 8;

}  // namespace c3d::scenes
