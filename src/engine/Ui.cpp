#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace engine {

namespace {
glm::vec2 toUi(glm::vec2 screen, glm::ivec2 size) {
    return {screen.x / static_cast<float>(std::max(1, size.x)),
            1.0f - screen.y / static_cast<float>(std::max(1, size.y))};
}

bool groupsAllow(const GameObject& object, bool InputGroup::*flag) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<InputGroup>())
            if (!(g->*flag)) return false;
    return true;
}
}  // namespace

bool InputGroupsAllowRaycasts(const GameObject& object) { return groupsAllow(object, &InputGroup::blocksRaycasts); }

bool InputGroupsAllowInteraction(const GameObject& object) { return groupsAllow(object, &InputGroup::interactable); }

float InputGroupsAlpha(const GameObject& object) {
    float a = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<InputGroup>()) a *= g->alpha;
    return a;
}

bool Widget::effectivelyInteractable() const { return interactable && InputGroupsAllowInteraction(gameObject()); }

void Button::Click() {
    if (!visible() || !effectivelyInteractable()) return;
    const auto listeners = onClick;  // a listener may load a scene or change the list
    for (const auto& f : listeners) f();
}

float Slider::normalize(float v) const {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::nearbyint(v) : v;
}

void Slider::setValue(float v) {
    const float n = normalize(v);
    if (n == value_) return;
    value_ = n;
    const auto listeners = onValueChanged;
    for (const auto& f : listeners) f(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = normalize(v); }

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    const auto listeners = onValueChanged;
    for (const auto& f : listeners) f(isOn_);
}

namespace {
std::string clampUtf8(std::string value, int limit) {
    if (limit <= 0) return value;
    std::size_t i = 0;
    int count = 0;
    while (i < value.size()) {
        if (count == limit) return value.substr(0, i);
        const auto c = static_cast<unsigned char>(value[i]);
        i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        ++count;
    }
    return value;
}
}  // namespace

void InputField::setText(std::string value) {
    value = clampUtf8(std::move(value), characterLimit);
    if (value == text_) return;
    text_ = std::move(value);
    const auto listeners = onValueChanged;
    for (const auto& f : listeners) f(text_);
}

void InputField::setTextWithoutNotify(std::string value) { text_ = clampUtf8(std::move(value), characterLimit); }

void InputField::EndEdit() {
    const auto listeners = onEndEdit;
    for (const auto& f : listeners) f(text_);
}

std::vector<Widget*> UiSystem::DrawOrder(const Scene& scene) const {
    std::vector<Widget*> out;
    for (Widget* w : scene.FindObjectsOfType<Widget>())
        if (w->visible()) out.push_back(w);
    std::stable_sort(out.begin(), out.end(), [](Widget* a, Widget* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Widget* UiSystem::HitTest(const Scene& scene, glm::vec2 screenPoint, glm::ivec2 screenSize) const {
    const glm::vec2 p = toUi(screenPoint, screenSize);
    const auto order = DrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Widget* w = *it;
        if (!w->raycastTarget || !InputGroupsAllowRaycasts(w->gameObject())) continue;
        if (w->rect.contains(p)) return w;
    }
    return nullptr;
}

void UiSystem::Route(Scene& scene, Input& input, glm::ivec2 screenSize) {
    const glm::vec2 pointer = input.mousePosition();
    // A press of any button on a widget belongs to the UI; only the primary one operates it.
    const bool primaryDown = input.GetMouseButtonDown(0);
    Widget* hit = nullptr;
    bool tested = false;
    for (int b = 0; b < Input::kButtons; ++b) {
        if (!input.GetMouseButtonDown(b)) continue;
        if (!tested) {
            hit = HitTest(scene, pointer, screenSize);
            tested = true;
        }
        if (hit) input.consumePressForUi(b);
    }
    if (primaryDown) {
        if (hit) {
            pressed_ = hit;
            pressedObject_ = hit->gameObject().id();
            if (!portHandlesInteraction && hit->effectivelyInteractable()) {
                if (auto* slider = dynamic_cast<Slider*>(hit)) {
                    const float u = std::clamp((toUi(pointer, screenSize).x - slider->rect.x) /
                                                   std::max(1e-6f, slider->rect.w), 0.0f, 1.0f);
                    slider->setValue(slider->minValue + u * (slider->maxValue - slider->minValue));
                }
            }
        } else {
            pressed_ = nullptr;
        }
    }
    if (input.GetMouseButtonUp(0) && pressed_) {
        Widget* target = pressed_;
        pressed_ = nullptr;
        // The pressed widget may have been removed meanwhile: look it up again by identity.
        Widget* still = nullptr;
        for (Widget* w : scene.FindObjectsOfType<Widget>())
            if (w == target && w->gameObject().id() == pressedObject_) still = w;
        if (!still || portHandlesInteraction) return;
        if (!still->rect.contains(toUi(pointer, screenSize))) return;
        if (auto* button = dynamic_cast<Button*>(still)) button->Click();
        else if (auto* toggle = dynamic_cast<Toggle*>(still))
            if (toggle->effectivelyInteractable())
                toggle->setIsOn(toggle->isSwitch() ? toggle->switchPartAt(toUi(pointer, screenSize).x) : !toggle->isOn());
    }
}

}  // namespace engine
