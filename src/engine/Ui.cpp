/*
 * Keeps the widgets' state, finds which widget a screen point hits, and turns pointer and key
 * presses into clicks, toggles and slider moves. Route runs first each frame, then RouteKeys; both
 * rely on HitTest, which walks DrawOrder backwards so that what is drawn last is hit first.
 * Widgets are found anew in the scene on every call, and what lasts between frames is the pressed
 * widget and the id of the focused object. ApplyLayout swaps each widget's rect between landscape
 * and portrait, and all hit tests use the rect in force.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Pixels count up from the bottom, widget rects count down from the top, so y is flipped. On a
// 1280 x 720 screen the pixel (320, 540) becomes (0.25, 0.25). A zero size is taken as 1 to keep
// the division defined.
glm::vec2 toUi(glm::vec2 screen, glm::ivec2 size) {
    return {screen.x / static_cast<float>(std::max(1, size.x)),
            1.0f - screen.y / static_cast<float>(std::max(1, size.y))};
}

// Walks from the object itself up to the root. One group with the flag off decides for everything
// below it, whatever nearer groups say; with no group at all the answer is yes.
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
    // Nested groups multiply: two groups at 0.5 give 0.25.
    float a = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<InputGroup>()) a *= g->alpha;
    return a;
}

bool Widget::effectivelyInteractable() const { return interactable && InputGroupsAllowInteraction(gameObject()); }

void Button::Click() {
    // Callers need no check of their own: a click on a hidden or disabled button does nothing.
    if (!visible() || !effectivelyInteractable()) return;
    const auto listeners = onClick;  // a listener may load a scene or change the list
    for (const auto& f : listeners) f();
}

float Slider::normalize(float v) const {
    // The limits are ordered first because std::clamp needs low <= high; a slider with minValue
    // above maxValue still works.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::nearbyint(v) : v;
}

void Slider::setValue(float v) {
    const float n = normalize(v);
    // Compared after normalizing, so with whole numbers a move from 3 to 3.2 is no change and
    // calls nobody.
    if (n == value_) return;
    value_ = n;
    const auto listeners = onValueChanged;
    for (const auto& f : listeners) f(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = normalize(v); }

// Does not look at interactable, so code can set a disabled toggle; the routing methods check that
// before they call. The state is stored before the listeners run, so they read the new one.
void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    const auto listeners = onValueChanged;
    for (const auto& f : listeners) f(isOn_);
}

namespace {
// Cuts after limit code points, never inside a sequence. A limit of 0 or less means no limit. With
// limit 2, "añb" steps 1 byte, then 2, and is cut at byte 3, giving "añ".
std::string clampUtf8(std::string value, int limit) {
    if (limit <= 0) return value;
    std::size_t i = 0;
    int count = 0;
    while (i < value.size()) {
        if (count == limit) return value.substr(0, i);
        const auto c = static_cast<unsigned char>(value[i]);
        // The lead byte gives the length of the sequence. A sequence cut off at the end moves i
        // past the size, which just ends the loop.
        i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        ++count;
    }
    return value;
}
}  // namespace

void InputField::setText(std::string value) {
    // Shortened before the comparison, so typing into a full field is no change and stays silent.
    value = clampUtf8(std::move(value), characterLimit);
    if (value == text_) return;
    text_ = std::move(value);
    const auto listeners = onValueChanged;
    for (const auto& f : listeners) f(text_);
}

void InputField::setTextWithoutNotify(std::string value) { text_ = clampUtf8(std::move(value), characterLimit); }

// Calls the listeners even when the text is the same as before the edit.
void InputField::EndEdit() {
    const auto listeners = onEndEdit;
    for (const auto& f : listeners) f(text_);
}

std::vector<Widget*> UiSystem::DrawOrder(const Scene& scene) const {
    std::vector<Widget*> out;
    for (Widget* w : scene.FindObjectsOfType<Widget>())
        if (w->visible()) out.push_back(w);
    // The sort must be stable: widgets with equal sortOrder keep the order in which the scene
    // lists them, and HitTest depends on the same order.
    std::stable_sort(out.begin(), out.end(), [](Widget* a, Widget* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Widget* UiSystem::HitTest(const Scene& scene, glm::vec2 screenPoint, glm::ivec2 screenSize) const {
    const glm::vec2 p = toUi(screenPoint, screenSize);
    const auto order = DrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Widget* w = *it;
        // Interactable is not asked here: a disabled button still takes the press and hides what
        // lies under it.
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
        // One hit test serves all buttons pressed in this frame, and frames without a press do
        // none.
        if (!tested) {
            hit = HitTest(scene, pointer, screenSize);
            tested = true;
        }
        if (hit) input.consumePressForUi(b);
    }
    if (primaryDown) {
        if (hit) {
            pressed_ = hit;
            // The id is kept beside the pointer so that the release can tell this widget from
            // another one at the same address.
            pressedObject_ = hit->gameObject().id();
            if (!portHandlesInteraction && hit->effectivelyInteractable()) {
                if (auto* slider = dynamic_cast<Slider*>(hit)) {
                    // Share of the width left of the pointer: with x 0.2, w 0.4 and the pointer at
                    // 0.3, u is 0.25, which on a 0 to 10 slider gives 2.5. The lower bound on w
                    // avoids dividing by zero.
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
        // Cleared before any listener runs, so each press leads to at most one click.
        pressed_ = nullptr;
        // The pressed widget may have been removed meanwhile: look it up again by identity.
        Widget* still = nullptr;
        for (Widget* w : scene.FindObjectsOfType<Widget>())
            if (w == target && w->gameObject().id() == pressedObject_) still = w;
        if (!still || portHandlesInteraction) return;
        // Letting go outside the widget cancels the press.
        if (!still->rect.contains(toUi(pointer, screenSize))) return;
        if (auto* button = dynamic_cast<Button*>(still)) button->Click();
        else if (auto* toggle = dynamic_cast<Toggle*>(still))
            if (toggle->effectivelyInteractable())
                toggle->setIsOn(toggle->isSwitch() ? toggle->switchPartAt(toUi(pointer, screenSize).x) : !toggle->isOn());
    }
}

namespace {

bool Focusable(const Widget& w) { return dynamic_cast<const Button*>(&w) || dynamic_cast<const Toggle*>(&w); }

}  // namespace

Widget* UiSystem::Focused(const Scene& scene) const {
    // Zero stands for no focus.
    if (focusedObject_ == 0) return nullptr;
    for (Widget* w : DrawOrder(scene))
        if (w->gameObject().id() == focusedObject_ && Focusable(*w)) return w;
    return nullptr;
}

void UiSystem::RouteKeys(Scene& scene, Input& input, glm::ivec2 screenSize) {
    if (input.GetMouseButtonDown(0) || input.GetKeyDown("escape") || input.GetKeyDown("up") ||
        input.GetKeyDown("down") || input.GetKeyDown("left") || input.GetKeyDown("right")) {
        focusedObject_ = 0;
    }
    // What Tab walks over: what a tap on its centre would press now.
    std::vector<Widget*> order;
    for (Widget* w : DrawOrder(scene)) {
        if (!Focusable(*w) || !w->effectivelyInteractable()) continue;
        const glm::vec2 c = w->rect.center();
        // The inverse of toUi, since HitTest expects pixels from the bottom-left.
        const glm::vec2 pixel{c.x * static_cast<float>(screenSize.x), (1.0f - c.y) * static_cast<float>(screenSize.y)};
        if (HitTest(scene, pixel, screenSize) == w) order.push_back(w);
    }
    // Rows first (tops rounded to a hundredth of the screen read as one row), then left to right.
    const auto row = [](const Widget* w) { return std::lround(w->rect.y * 100.0f); };
    // Comparing rounded rows keeps the order consistent, which a "nearly equal" test would not.
    // Tops at 0.296 and 0.304 both round to 30, so x decides.
    std::stable_sort(order.begin(), order.end(), [&row](const Widget* a, const Widget* b) {
        if (row(a) != row(b)) return row(a) < row(b);
        return a->rect.x < b->rect.x;
    });
    auto at = std::find_if(order.begin(), order.end(), [&](const Widget* w) { return w->gameObject().id() == focusedObject_; });
    if (at == order.end()) focusedObject_ = 0;  // gone, hidden, covered or switched off

    if (input.GetKeyDown("tab") && !order.empty()) {
        const bool back = input.GetKey("left shift") || input.GetKey("right shift");
        std::size_t next = 0;
        if (at != order.end()) {
            const auto i = static_cast<std::size_t>(at - order.begin());
            // Wraps at both ends. The size is added before subtracting because the index is
            // unsigned: from 0 of 3, back gives (0 + 3 - 1) % 3 = 2.
            next = back ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
        } else if (back) {
            next = order.size() - 1;
        }
        focusedObject_ = order[next]->gameObject().id();
        input.consumeKeyForUi("tab");
        return;
    }
    // Without a focus, Enter and Space are left to the game.
    if (at == order.end()) return;
    for (const char* key : {"return", "keypad enter", "space"}) {
        if (!input.GetKeyDown(key)) continue;
        input.consumeKeyForUi(key);
        if (auto* button = dynamic_cast<Button*>(*at)) {
            button->Click();
        } else if (auto* toggle = dynamic_cast<Toggle*>(*at)) {
            // Flips a two-part switch too, as a key has no position to choose a part with.
            // Interactability was settled when order was built.
            toggle->setIsOn(!toggle->isOn());
        }
        return;
    }
}

}  // namespace engine

namespace engine {

// Offset and size scale per axis. From {0.2, 0.2, 0.4, 0.4} to {0, 0.5, 1, 0.2} the factors are
// 2.5 and 0.5, so {0.3, 0.3, 0.1, 0.1} lands at {0.25, 0.55, 0.25, 0.05}. An empty source side
// scales by 1.
UiRect MapRect(UiRect r, UiRect from, UiRect to) {
    const float sx = from.w > 0.0f ? to.w / from.w : 1.0f;
    const float sy = from.h > 0.0f ? to.h / from.h : 1.0f;
    return {to.x + (r.x - from.x) * sx, to.y + (r.y - from.y) * sy, r.w * sx, r.h * sy};
}

namespace {

void MapChildren(const GameObject& object, UiRect from, UiRect to) {
    for (Transform* child : object.transform().children()) {
        const GameObject& c = child->gameObject();
        for (Widget* w : c.GetComponents<Widget>()) {
            if (!w->landscapeRect) w->landscapeRect = w->rect;
            // A portrait rect that is already set is kept. Every level maps straight from the
            // outermost frame, so from and to pass down unchanged.
            if (!w->portraitRect) w->portraitRect = MapRect(*w->landscapeRect, from, to);
        }
        MapChildren(c, from, to);
    }
}

}  // namespace

void SetPortraitRectWithChildren(Widget& widget, UiRect to) {
    if (!widget.landscapeRect) widget.landscapeRect = widget.rect;
    widget.portraitRect = to;
    MapChildren(widget.gameObject(), *widget.landscapeRect, to);
}

void UiSystem::ApplyLayout(const Scene& scene, glm::ivec2 screenSize) {
    const bool portrait = IsPortrait(screenSize);
    for (Widget* w : scene.FindObjectsOfType<Widget>(true)) {
        if (!w->portraitRect) continue;
        if (portrait) {
            // The rect the widget has in landscape now (the game may have moved it since).
            if (!w->portraitShown) w->landscapeRect = w->rect;
            w->rect = *w->portraitRect;
        } else if (w->portraitShown && w->landscapeRect) {
            // Restored only on the change back from portrait; while landscape lasts, the game may
            // move rect freely.
            w->rect = *w->landscapeRect;
        }
        w->portraitShown = portrait;
    }
}

}  // namespace engine
