/*
 * Describes the widgets as JSON and carries page events back to them, with a text id as the link
 * between both directions. UiSnapshot walks the draw order and writes the common fields first,
 * then those of the widget's kind, found by dynamic_cast. ApplyUiEvent looks the id up in the
 * scene on each call, checks that the widget can be used now, and then calls the one method that
 * fits the event. No state is kept here between calls.
 */
#include "web/UiSnapshot.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace c3d::web {

namespace {

// Four plain numbers in braces become a JSON array; an object would need pairs that start with a
// string.
nlohmann::json color(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }

std::string widgetId(const engine::Widget& w) {
    const auto& components = w.gameObject().components();
    // The index counts all components of the object, not just widgets: a widget that is the third
    // component of object 12 is "12:2".
    std::size_t index = 0;
    while (index < components.size() && components[index].get() != &w) ++index;
    return std::to_string(w.gameObject().id()) + ":" + std::to_string(index);
}

const char* alignName(engine::TextAlign a) {
    switch (a) {
    case engine::TextAlign::Left: return "left";
    case engine::TextAlign::Right: return "right";
    case engine::TextAlign::Center: break;
    }
    return "center";
}

// The live widget named by "<object id>:<component index>", or null.
engine::Widget* findWidget(const engine::Scene& scene, std::string_view id) {
    const auto colon = id.find(':');
    if (colon == std::string_view::npos) return nullptr;
    std::uint64_t objectId = 0;
    std::size_t index = 0;
    // Both halves must be whole numbers to the last character: "12:2x", "12:" and "7:1:2" all
    // fail, and from_chars takes neither spaces nor a sign for unsigned types.
    const auto parse = [](std::string_view s, auto& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
    };
    if (!parse(id.substr(0, colon), objectId) || !parse(id.substr(colon + 1), index)) return nullptr;
    for (engine::GameObject* o : scene.objects()) {
        // A removed object can still be in the scene's list, so it is passed over as if gone.
        if (o->id() != objectId || o->removed()) continue;
        if (index >= o->components().size()) return nullptr;
        // The cast gives null when that slot holds a component that is no widget.
        return dynamic_cast<engine::Widget*>(o->components()[index].get());
    }
    return nullptr;
}

}  // namespace

nlohmann::json UiSnapshot(engine::Engine& engine) {
    nlohmann::json widgets = nlohmann::json::array();
    for (engine::Widget* w : engine.ui().DrawOrder(engine.scene())) {
        nlohmann::json j = {{"id", widgetId(*w)},
                            {"name", w->gameObject().name()},
                            {"rect", {w->rect.x, w->rect.y, w->rect.w, w->rect.h}},
                            {"alpha", engine::EffectiveAlpha(*w)},
                            {"enabled", w->effectivelyInteractable()},
                            {"pointer", w->raycastTarget && engine::InputGroupsAllowRaycasts(w->gameObject())},
                            {"fontScale", w->fontScale}};
        if (const auto* panel = dynamic_cast<const engine::Panel*>(w)) {
            j["kind"] = "panel";
            j["background"] = color(panel->background);
            j["title"] = panel->title;
        } else if (const auto* text = dynamic_cast<const engine::Text*>(w)) {
            j["kind"] = "text";
            j["text"] = text->text;
            j["color"] = color(text->color);
            j["align"] = alignName(text->align);
        } else if (const auto* button = dynamic_cast<const engine::Button*>(w)) {
            j["kind"] = "button";
            j["label"] = button->label;
        } else if (const auto* slider = dynamic_cast<const engine::Slider*>(w)) {
            j["kind"] = "slider";
            j["label"] = slider->label;
            j["min"] = slider->minValue;
            j["max"] = slider->maxValue;
            j["value"] = slider->value();
            j["whole"] = slider->wholeNumbers;
        } else if (const auto* toggle = dynamic_cast<const engine::Toggle*>(w)) {
            j["kind"] = "toggle";
            j["label"] = toggle->label;
            j["offLabel"] = toggle->offLabel;  // a two-part switch when not empty
            j["on"] = toggle->isOn();
        } else if (const auto* field = dynamic_cast<const engine::InputField*>(w)) {
            j["kind"] = "input";
            j["text"] = field->text();
            j["placeholder"] = field->placeholder;
            j["limit"] = field->characterLimit;
        } else {
            // Leaving here drops the half-built entry before it is added, so the page never gets a
            // widget without "kind".
            continue;  // a kind of widget the page does not know draws nothing
        }
        widgets.push_back(std::move(j));
    }
    return {{"widgets", std::move(widgets)}};
}

bool ApplyUiEvent(engine::Engine& engine, std::string_view id, std::string_view event, std::string_view value) {
    engine::Widget* w = findWidget(engine.scene(), id);
    // The page's element may lag behind the model, so an event for a widget hidden or disabled
    // since then is refused here.
    if (!w || !w->visible() || !w->effectivelyInteractable()) return false;
    if (event == "click") {
        auto* button = dynamic_cast<engine::Button*>(w);
        if (!button) return false;
        button->Click();
        return true;
    }
    if (event == "value") {
        auto* slider = dynamic_cast<engine::Slider*>(w);
        if (!slider) return false;
        // strtof needs a terminated string, which a string_view does not promise.
        const std::string text(value);
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        // "12px" stops the parser before the end, and "inf", "nan" or an overflowing number is not
        // finite; none of them reaches the slider.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
        slider->setValue(v);
        return true;
    }
    if (event == "toggle") {
        auto* toggle = dynamic_cast<engine::Toggle*>(w);
        if (!toggle || (value != "true" && value != "false")) return false;
        toggle->setIsOn(value == "true");
        return true;
    }
    if (event == "text" || event == "endedit") {
        auto* field = dynamic_cast<engine::InputField*>(w);
        if (!field) return false;
        // "endedit" ignores `value`, so the final text has to arrive in a "text" event before it.
        if (event == "text") field->setText(std::string(value));
        else field->EndEdit();
        return true;
    }
    return false;
}

}  // namespace c3d::web
