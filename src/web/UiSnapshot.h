#pragma once
// The engine's widget model as the page draws it: the web front end builds the page's user
// interface from DOM elements over the canvas (native buttons, sliders, check boxes and text
// fields, which phones' fingers, keyboards and screen readers know), so every widget any scene
// shows works in the browser with nothing written for it.
//
// UiSnapshot lists the visible widgets in drawing order as JSON; the page (web/page/ui.js) keeps
// one element per widget and changes only what changed. What a person does to an element
// comes back through ApplyUiEvent, between frames, as the desktop's ImGui layer applies its
// actions. A widget is named "<object id>:<component index>", which stays the same while it
// lives and is never reused by another widget in the same run.
//
// Layout is the model's: rects in fractions of the screen from the top-left; the page sizes
// text from the screen's height as the desktop does (body text = height / 40).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class Scene;
class Widget;
}  // namespace engine

namespace c3d::web {

// {"widgets":[{"id":…,"kind":"panel|text|button|slider|toggle|input","name":object name,
//   "rect":[x,y,w,h],"alpha":…,"enabled":…,"pointer":…,"fontScale":…, and per kind:
//   panel: "background":[r,g,b,a],"title"; text: "text","color","align"; button: "label";
//   slider: "label","min","max","value","whole"; toggle: "label","offLabel","on" (a two-part
//   switch, on at the left, when offLabel is not empty);
//   input: "text","placeholder","limit"}, …]}
[[nodiscard]] nlohmann::json UiSnapshot(engine::Engine& engine);

// What a person did to the element of widget `id`:
//   "click" (a button), "value" (a slider; `value` the number), "toggle" (`value` "true" or
//   "false"), "text" (a text field's new text), "endedit" (the field lost focus or Enter).
// Returns false and does nothing when no live widget of that id takes that event (it was
// removed meanwhile, or the page sent something it should not have).
bool ApplyUiEvent(engine::Engine& engine, std::string_view id, std::string_view event, std::string_view value);

}  // namespace c3d::web
